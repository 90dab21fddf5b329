// The actions of IF, WHILE, REPEAT, BREAK and CONTINUE.
#ifndef VELDOR_FRONTEND_CONTROL_ACTIONS_H_
#define VELDOR_FRONTEND_CONTROL_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class ControlActions {
 public:
  virtual ~ControlActions() = default;

  // condition: the expression of an IF, WHILE or REPEAT, complete.
  virtual ParseValue Condition(const ParseValue& expression) = 0;
  // The action after the keyword, then the construct once complete.
  virtual void OpenIf() = 0;
  virtual ParseValue IfProcess(const ParseValue& condition, const ParseValue& then_process,
                               const ParseValue& else_process) = 0;
  virtual void OpenWhile() = 0;
  virtual ParseValue WhileProcess(const ParseValue& condition, const ParseValue& process) = 0;
  virtual void OpenRepeat() = 0;
  virtual ParseValue RepeatProcess(const ParseValue& statement, const ParseValue& condition) = 0;
  virtual ParseValue BreakProcess() = 0;
  virtual ParseValue ContinueProcess() = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_CONTROL_ACTIONS_H_
