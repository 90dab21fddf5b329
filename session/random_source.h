// The workbench's one pseudo-random generator. A run gives the random neuron
// GuessR a fresh draw after every iteration; the Options dialog can re-seed
// it from the clock and the Notebook draws from it too. It starts from the
// same fixed state in every session, so runs repeat exactly until someone
// re-seeds it.
#ifndef VELDOR_SESSION_RANDOM_SOURCE_H_
#define VELDOR_SESSION_RANDOM_SOURCE_H_

#include <cstdint>
#include <random>

namespace veldor {

class RandomSource {
 public:
  // The fixed start state.
  RandomSource();

  // Returns the next number, uniform in [0, 1), a multiple of 2^-53.
  double Next();

  // Restarts the sequence from |state|. The same state gives the same
  // sequence on every platform (the engine's output is fixed by the C++
  // standard, and the mapping to [0, 1) uses no library distribution).
  void Reseed(std::uint64_t state);

  // Moves on as |n| calls of Next would, without making the numbers. The
  // engine catches up only when a number is next asked for, so a run that
  // skips a long quiet stretch and then ends pays nothing for it.
  void Discard(std::uint64_t n) { skipped_ += n; }

  // Restarts the sequence from the current time.
  void ReseedFromClock();

 private:
  std::mt19937_64 engine_;
  std::uint64_t skipped_ = 0;  // draws owed to the engine
};

}  // namespace veldor

#endif  // VELDOR_SESSION_RANDOM_SOURCE_H_
