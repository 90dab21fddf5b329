// The actions of GUARD, START and WAIT.
#ifndef VELDOR_FRONTEND_GUARD_ACTIONS_H_
#define VELDOR_FRONTEND_GUARD_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class GuardActions {
 public:
  virtual ~GuardActions() = default;

  virtual ParseValue StartProcess(const ParseValue& guard) = 0;
  virtual ParseValue WaitProcess(const ParseValue& guard) = 0;
  // {open_guard} after GUARD, then the construct once complete.
  virtual void OpenGuard() = 0;
  virtual ParseValue GuardProcess(const ParseValue& statement, const ParseValue& guard) = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_GUARD_ACTIONS_H_
