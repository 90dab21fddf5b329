// The worker threads that share a step. A pool belongs to one Net (or to
// whatever owns it) and is used by one caller at a time, as the Net is;
// two Nets stepped on two threads never wait for each other.
#ifndef VELDOR_ENGINE_STEP_POOL_H_
#define VELDOR_ENGINE_STEP_POOL_H_

#include <atomic>
#include <cstdint>
#include <functional>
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

 private:
  void Work(int index, std::uint32_t seen);

  std::vector<std::thread> workers_;
  const std::function<void(int)>* job_ = nullptr;
  int parts_ = 0;
  std::atomic<std::uint32_t> generation_{0};
  std::atomic<int> remaining_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace veldor

#endif  // VELDOR_ENGINE_STEP_POOL_H_
