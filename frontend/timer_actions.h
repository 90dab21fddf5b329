// The actions of the timed processes: TRY, DELAY and CYCLE.
#ifndef VELDOR_FRONTEND_TIMER_ACTIONS_H_
#define VELDOR_FRONTEND_TIMER_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class TimerActions {
 public:
  virtual ~TimerActions() = default;

  // {open_timed} after TRY, DELAY or CYCLE (kind: the token code, Int), then
  // the timed process with its alarm name and its process's Block.
  virtual void OpenTimed(const ParseValue& kind) = 0;
  virtual ParseValue TimedProcess(const ParseValue& kind, const ParseValue& alarm,
                                  const ParseValue& process) = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_TIMER_ACTIONS_H_
