// The actions of CHOOSE and LOCK.
#ifndef VELDOR_FRONTEND_CHOICE_ACTIONS_H_
#define VELDOR_FRONTEND_CHOICE_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class ChoiceActions {
 public:
  virtual ~ChoiceActions() = default;

  // The action after CHOOSE (after LOCK v ; for a LOCK) and the one at the
  // closing keyword.
  virtual void OpenChoose() = 0;
  virtual ParseValue ChooseProcess() = 0;
  virtual void OpenLock(const ParseValue& lock) = 0;
  virtual ParseValue LockProcess(const ParseValue& lock) = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_CHOICE_ACTIONS_H_
