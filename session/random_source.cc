#include "session/random_source.h"

#include <chrono>

namespace veldor {
namespace {

constexpr std::uint64_t kStartState = 5489u;  // the engine's customary default

}  // namespace

RandomSource::RandomSource() : engine_(kStartState) {}

double RandomSource::Next() {
  if (skipped_ != 0) {
    engine_.discard(skipped_);
    skipped_ = 0;
  }
  // The top 53 bits make a double exactly, so the result is never 1.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void RandomSource::Reseed(std::uint64_t state) {
  engine_.seed(state);
  skipped_ = 0;
}

void RandomSource::ReseedFromClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  Reseed(static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

}  // namespace veldor
