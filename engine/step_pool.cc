#include "engine/step_pool.h"

namespace veldor {
namespace {

// Steps come in quick succession while a program runs: spin a little
// before sleeping.
constexpr int kSpins = 20000;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

StepPool::~StepPool() {
  stop_.store(true);
  for (const std::unique_ptr<Worker>& w : workers_) {
    w->posted.fetch_add(1);
    w->posted.notify_one();
  }
  for (const std::unique_ptr<Worker>& w : workers_) w->thread.join();
}

std::uint64_t StepPool::wake_ups_of(int worker) const {
  // Read between Runs, while the worker waits.
  return workers_[static_cast<std::size_t>(worker)]->wake_ups;
}

// Only workers 1 .. parts - 1 are posted to; Run returns after each has
// finished its part, so none can still be reading this step's job when the
// next is posted.
void StepPool::Run(int parts, const std::function<void(int)>& job) {
  while (static_cast<int>(workers_.size()) < parts - 1) {
    const int index = static_cast<int>(workers_.size()) + 1;
    workers_.push_back(std::make_unique<Worker>());
    Worker& w = *workers_.back();
    w.thread = std::thread([this, &w, index] { Work(w, index); });
  }
  job_ = &job;
  remaining_.store(parts - 1);
  for (int p = 1; p < parts; ++p) {
    Worker& w = *workers_[static_cast<std::size_t>(p - 1)];
    w.posted.fetch_add(1);
    w.posted.notify_one();
  }
  job(0);
  for (int spins = 0; remaining_.load() != 0; ++spins) {
    if (spins < kSpins) {
      CpuRelax();
      continue;
    }
    const int left = remaining_.load();
    if (left != 0) remaining_.wait(left);
  }
}

// Runs part |index| of each step posted to |self|.
void StepPool::Work(Worker& self, int index) {
  std::uint32_t seen = 0;
  for (;;) {
    std::uint32_t now = self.posted.load();
    for (int spins = 0; now == seen && spins < kSpins; ++spins) {
      CpuRelax();
      now = self.posted.load();
    }
    if (now == seen) {
      self.posted.wait(seen);
      continue;
    }
    seen = now;
    if (stop_.load()) return;
    ++self.wake_ups;
    (*job_)(index);
    if (remaining_.fetch_sub(1) == 1) remaining_.notify_one();
  }
}

}  // namespace veldor
