#include "engine/dense_tuner.h"

#include <algorithm>

namespace veldor {
namespace {

// A held plan this much slower than it was at first is tried against its
// neighbours before its hold ends; a window of steps must show it.
constexpr double kDrift = 1.25;
constexpr int kDriftSteps = 8;
// A trial this much slower than the best so far ends early.
constexpr double kClearlySlower = 1.3;

SigmaClamp Other(SigmaClamp c) {
  return c == SigmaClamp::kBranching ? SigmaClamp::kBranchFree : SigmaClamp::kBranching;
}

}  // namespace

void DenseTuner::Reset(int max_threads, double least_trial_ticks) {
  max_threads_ = std::max(1, max_threads);
  least_trial_ticks_ = least_trial_ticks;
  hold_length_ = kFirstHold;
  held_ = DensePlan{max_threads_, SigmaClamp::kBranching};
  StartRound();
  // The first round walks down from the most threads: fewer are tried only
  // while they pay (FinishTrial).
  queue_.clear();
  Queue(held_);
  if (max_threads_ > 1) Queue(DensePlan{max_threads_ / 2, SigmaClamp::kBranching});
  other_clamp_tried_ = false;
  NextTrialOrHold();
}

void DenseTuner::Queue(const DensePlan& plan) {
  if (plan.threads < 1 || plan.threads > max_threads_) return;
  const auto seen = [&](const std::vector<DensePlan>& plans) {
    return std::find(plans.begin(), plans.end(), plan) != plans.end();
  };
  if (!seen(queue_) && !seen(tried_)) queue_.push_back(plan);
}

// A round around the held plan: itself (the machine may have changed), the
// other clamp, half and twice the threads.
void DenseTuner::StartRound() {
  queue_.clear();
  tried_.clear();
  best_ticks_ = 0;
  Queue(held_);
  Queue(DensePlan{held_.threads, Other(held_.clamp)});
  Queue(DensePlan{held_.threads / 2, held_.clamp});
  Queue(DensePlan{std::min(held_.threads * 2, max_threads_), held_.clamp});
  other_clamp_tried_ = true;
}

void DenseTuner::Done(double ticks) {
  if (trying_) {
    sample_best_ = samples_ == 0 ? ticks : std::min(sample_best_, ticks);
    ++samples_;
    trial_ticks_ += ticks;
    // Noise makes a step slower, hardly ever faster: a plan far behind the
    // best after kSamples steps has lost, and more of it would only cost.
    // (Its first steps may be cold: workers that slept wake and find their
    // cores, a clamp's branches are learnt again.)
    const bool lost =
        samples_ >= kSamples && best_ticks_ != 0 && sample_best_ > kClearlySlower * best_ticks_;
    const bool done = samples_ >= kSamples && trial_ticks_ >= least_trial_ticks_;
    if (done || lost) FinishTrial();
    return;
  }
  // The held plan's fastest step in each window of kDriftSteps, against
  // that of its first window: a fastest step is not moved by the odd slow
  // one (an interrupt, a neighbour's burst), a change of load moves it.
  window_best_ = held_steps_ % kDriftSteps == 0 ? ticks : std::min(window_best_, ticks);
  bool drifted = false;
  if (++held_steps_ % kDriftSteps == 0) {
    if (held_steps_ == kDriftSteps) held_reference_ = window_best_;
    drifted = window_best_ > kDrift * held_reference_;
  }
  if (--hold_left_ <= 0 || drifted) {
    if (drifted) hold_length_ = kFirstHold;
    StartRound();
    NextTrialOrHold();
  }
}

void DenseTuner::FinishTrial() {
  const DensePlan tried = current_;
  tried_.push_back(tried);
  const bool first = best_ticks_ == 0;
  const DensePlan before = best_;
  if (first || sample_best_ < best_ticks_) {
    best_ = tried;
    best_ticks_ = sample_best_;
    // A count that beat its neighbour in one direction is followed further
    // that way.
    if (!first && tried.clamp == before.clamp) {
      if (tried.threads < before.threads) Queue(DensePlan{tried.threads / 2, tried.clamp});
      if (tried.threads > before.threads) {
        Queue(DensePlan{std::min(tried.threads * 2, max_threads_), tried.clamp});
      }
    }
  }
  NextTrialOrHold();
}

void DenseTuner::NextTrialOrHold() {
  if (queue_.empty() && !other_clamp_tried_ && best_ticks_ != 0) {
    other_clamp_tried_ = true;
    Queue(DensePlan{best_.threads, Other(best_.clamp)});
  }
  if (!queue_.empty()) {
    current_ = queue_.front();
    queue_.erase(queue_.begin());
    trying_ = true;
    samples_ = 0;
    trial_ticks_ = 0;
    return;
  }
  hold_length_ = best_ == held_ ? std::min(hold_length_ * 4, kLongestHold) : kFirstHold;
  held_ = best_;
  current_ = best_;
  trying_ = false;
  hold_left_ = hold_length_;
  held_steps_ = 0;
  window_best_ = 0;
  held_reference_ = 0;
}

}  // namespace veldor
