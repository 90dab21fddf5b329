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
  generation_.fetch_add(1);
  generation_.notify_all();
  for (std::thread& t : workers_) t.join();
}

// Every worker answers every step, also those without a part, so that none
// can still be reading one step's job when the next is posted.
void StepPool::Run(int parts, const std::function<void(int)>& job) {
  while (static_cast<int>(workers_.size()) < parts - 1) {
    const int index = static_cast<int>(workers_.size()) + 1;
    const std::uint32_t now = generation_.load();
    workers_.emplace_back([this, index, now] { Work(index, now); });
  }
  job_ = &job;
  parts_ = parts;
  remaining_.store(static_cast<int>(workers_.size()));
  generation_.fetch_add(1);
  generation_.notify_all();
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

// Answers the steps posted after generation |seen|.
void StepPool::Work(int index, std::uint32_t seen) {
  for (;;) {
    std::uint32_t now = generation_.load();
    for (int spins = 0; now == seen && spins < kSpins; ++spins) {
      CpuRelax();
      now = generation_.load();
    }
    if (now == seen) {
      generation_.wait(seen);
      continue;
    }
    seen = now;
    if (stop_.load()) return;
    if (index < parts_) (*job_)(index);
    if (remaining_.fetch_sub(1) == 1) remaining_.notify_one();
  }
}

}  // namespace veldor
