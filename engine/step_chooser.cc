#include "engine/step_chooser.h"

#include <algorithm>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace veldor {
namespace {

// About the last eight steps count: a run's activity drifts as its pulses
// move, and one odd step must not turn the mode.
double Blend(double old_value, double sample) {
  return old_value == 0 ? sample : 0.875 * old_value + 0.125 * sample;
}

}  // namespace

void StepChooser::Reset(std::size_t total_work) {
  *this = StepChooser();
  total_work_ = std::max<std::size_t>(total_work, 1);
}

std::size_t StepChooser::ActiveBudget() const {
  return active_mode_ ? total_work_ : std::max<std::size_t>(total_work_ / kTryShare, 1);
}

void StepChooser::ActiveDone(double ticks) {
  if (active_mode_) {
    active_ticks_ = Blend(active_ticks_, ticks);
    if (dense_ticks_ > 0 && active_ticks_ > dense_ticks_) TurnDense();
    return;
  }
  // A try from the dense mode: what the active step costs now.
  active_ticks_ = ticks;
  if (active_ticks_ < dense_ticks_) {
    active_mode_ = true;
    next_wait_ = 2;
  } else {
    TurnDense();
  }
}

void StepChooser::ActiveFailed() { TurnDense(); }

void StepChooser::DenseDone(double ticks) {
  dense_ticks_ = Blend(dense_ticks_, ticks);
  if (wait_ > 0) --wait_;
}

void StepChooser::TurnDense() {
  active_mode_ = false;
  wait_ = next_wait_;
  next_wait_ = std::min(next_wait_ * 2, kLongestWait);
}

double StepTicks() {
#if defined(__x86_64__) || defined(__i386__)
  return static_cast<double>(__rdtsc());
#else
  return std::chrono::duration<double, std::nano>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
#endif
}

}  // namespace veldor
