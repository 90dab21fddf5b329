// The actions of scope control (RETRY, ABORT, RESET, RETURN) and of
// exceptions (RAISE, PROPAGATE, handlers, and the passing of what a block
// does not catch).
#ifndef VELDOR_FRONTEND_EXCEPTION_ACTIONS_H_
#define VELDOR_FRONTEND_EXCEPTION_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class ExceptionActions {
 public:
  virtual ~ExceptionActions() = default;

  // RETRY, ABORT and RESET with the caret count (Int, 0 without carets).
  virtual ParseValue RetryProcess(const ParseValue& depth) = 0;
  virtual ParseValue AbortProcess(const ParseValue& depth) = 0;
  virtual ParseValue ResetProcess(const ParseValue& depth) = 0;
  virtual ParseValue ReturnProcess(const ParseValue& name) = 0;
  virtual ParseValue PropagateProcess() = 0;
  // {check_reset}, after RAISE and after EXCEPTION.
  virtual void CheckReset() = 0;
  virtual ParseValue RaiseProcess(const ParseValue& exception) = 0;
  // {open_handler} after WHEN e, then the handler once its statement is
  // reduced.
  virtual void OpenHandler(const ParseValue& exception) = 0;
  virtual void Handler(const ParseValue& exception, const ParseValue& statement) = 0;
  // {pass_exceptions}, just before the closing keyword of a compound block.
  virtual void PassExceptions() = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_EXCEPTION_ACTIONS_H_
