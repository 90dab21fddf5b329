// How one net's dense step runs fastest on this machine as it is now: on how
// many threads, and with which of the two sigma clamps (engine/sigma_clamp.h).
// Every plan gives the same values, bit for bit; the choice is only about
// time, so it follows the clock, as the stepper chooser does.
//
// A thread count is never assumed to pay: a loaded machine can make eight
// threads slower than one, and the branch predictor decides which clamp
// wins. So the tuner tries plans, a few steps each, and keeps the fastest:
// first the most threads allowed, then fewer while fewer is faster, then the
// other clamp. It then holds that plan for a while (four times longer each
// time the plan stays the same, up to kLongestHold steps) and tries its neighbours
// again (the other clamp, half and twice the threads), sooner when the held
// plan has become clearly slower than its first steps were (the load
// changed, or the net's values did). A trial far behind the best ends after
// its first kSamples steps, so that trying a bad plan costs little.
#ifndef VELDOR_ENGINE_DENSE_TUNER_H_
#define VELDOR_ENGINE_DENSE_TUNER_H_

#include <vector>

#include "engine/sigma_clamp.h"

namespace veldor {

struct DensePlan {
  int threads = 1;
  SigmaClamp clamp = SigmaClamp::kBranching;
  bool operator==(const DensePlan&) const = default;
};

class DenseTuner {
 public:
  DenseTuner() { Reset(1); }

  // A new flat form whose step may use 1 to |max_threads| threads. A trial
  // lasts kSamples steps and at least |least_trial_ticks|: a small net's
  // branch predictor takes some steps to learn a clamp's pattern again.
  void Reset(int max_threads, double least_trial_ticks = kLeastTrialTicks);

  // The plan of the coming dense step.
  const DensePlan& plan() const { return current_; }
  // Whether that plan is a trial rather than the one held.
  bool trying() const { return trying_; }

  // The step run with plan() took |ticks| (of StepTicks).
  void Done(double ticks);

  static constexpr int kSamples = 3;  // steps per trial at least; the fastest counts
  // About a millisecond (of the time-stamp counter, or nanoseconds).
  static constexpr double kLeastTrialTicks = 2e6;
  static constexpr int kFirstHold = 16;
  static constexpr int kLongestHold = 1024;

 private:
  void Queue(const DensePlan& plan);
  void FinishTrial();
  void NextTrialOrHold();
  void StartRound();

  int max_threads_ = 1;
  DensePlan current_;
  bool trying_ = true;
  // The round of trials under way.
  std::vector<DensePlan> queue_;
  std::vector<DensePlan> tried_;
  bool other_clamp_tried_ = false;
  int samples_ = 0;
  double sample_best_ = 0;
  double trial_ticks_ = 0;
  double least_trial_ticks_ = kLeastTrialTicks;
  DensePlan best_;
  double best_ticks_ = 0;  // 0: none yet in this round
  // The plan held since the last round.
  DensePlan held_;
  int hold_length_ = kFirstHold;
  int hold_left_ = 0;
  int held_steps_ = 0;
  double window_best_ = 0;     // the fastest step of the current window
  double held_reference_ = 0;  // that of the first window
};

}  // namespace veldor

#endif  // VELDOR_ENGINE_DENSE_TUNER_H_
