// How the automatic stepper picks, step by step, between the dense step and
// the active one. Both give the same values, bit for bit; the choice is
// only about time, so it may follow the clock.
//
// The chooser runs in one of two modes and keeps what a step has cost
// lately in each (in ticks of StepTicks). In the active mode every step is
// active unless its work would pass a whole dense step's, which it cannot
// win; when active steps come to cost more than dense ones on average (a
// net busy all over) it turns dense. In the dense mode it tries one active
// step after 2, 4, ... up to 64 dense steps, with a small budget, and turns
// active again as soon as that costs less than a dense step (the busy part
// of a run is over). So a busy net pays little for the tries, and a quiet
// one soon gets the active step back.
#ifndef VELDOR_ENGINE_STEP_CHOOSER_H_
#define VELDOR_ENGINE_STEP_CHOOSER_H_

#include <cstddef>

namespace veldor {

class StepChooser {
 public:
  // A new flat form whose dense step does |total_work| targets plus terms.
  void Reset(std::size_t total_work);

  // Whether the coming step should try the active step, and with what
  // budget of work (targets plus terms) before it gives up.
  bool TryActive() const { return active_mode_ || wait_ == 0; }
  std::size_t ActiveBudget() const;
  // Whether a dense step about to run must note what it changed: the step
  // after it may try the active one.
  bool DenseMustNoteChanges() const { return active_mode_ || wait_ <= 1; }
  bool active_mode() const { return active_mode_; }

  // What happened: an active step that took |ticks|, a try that passed its
  // budget, a dense step that took |ticks|.
  void ActiveDone(double ticks);
  void ActiveFailed();
  void DenseDone(double ticks);

 private:
  static constexpr int kLongestWait = 64;
  // A try from the dense mode may do this share of a dense step's work.
  static constexpr std::size_t kTryShare = 4;

  void TurnDense();

  std::size_t total_work_ = 1;
  bool active_mode_ = true;
  double dense_ticks_ = 0;   // a dense step lately; 0 before the first
  double active_ticks_ = 0;  // an active step lately; 0 before the first
  int wait_ = 0;             // dense steps to go before the next try
  int next_wait_ = 2;
};

// A cheap clock for timing steps: the processor's time-stamp counter where
// there is one (a few cycles to read, so every step can be timed), else
// nanoseconds of the steady clock.
double StepTicks();

}  // namespace veldor

#endif  // VELDOR_ENGINE_STEP_CHOOSER_H_
