// The worker threads that share a step. A pool belongs to one Net (or to
// whatever owns it) and is used by one caller at a time, as the Net is;
// two Nets stepped on two threads never wait for each other.
//
// Each worker waits on a word of its own, so a step of p parts wakes the
// p - 1 workers it needs and no other: workers left over from a step with
// more parts stay asleep and cost nothing.
#ifndef VELDOR_ENGINE_STEP_POOL_H_
#define VELDOR_ENGINE_STEP_POOL_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace veldor {

class StepPool {
 public:
  StepPool() = default;
  ~StepPool();
  StepPool(const StepPool&) = delete;
  StepPool& operator=(const StepPool&) = delete;

  // Runs job(p) for every p in [0, parts), part 0 on the calling thread,
  // and returns when all have finished. Workers are started on first need
  // and kept until the pool is destroyed.
  void Run(int parts, const std::function<void(int)>& job);

  // How many workers have been started, and how many steps have woken each
  // (worker w runs part w + 1): what steps cost the workers, for tests.
  int worker_count() const { return static_cast<int>(workers_.size()); }
  std::uint64_t wake_ups_of(int worker) const;

 private:
  // One worker's wake-up word, on a cache line of its own so that posting
  // to one worker does not disturb the others.
  struct alignas(64) Worker {
    std::atomic<std::uint32_t> posted{0};  // bumped for each part handed over
    std::uint64_t wake_ups = 0;            // written by the worker only
    std::thread thread;
  };

  void Work(Worker& self, int index);

  std::vector<std::unique_ptr<Worker>> workers_;
  const std::function<void(int)>* job_ = nullptr;
  std::atomic<int> remaining_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace veldor

#endif  // VELDOR_ENGINE_STEP_POOL_H_
