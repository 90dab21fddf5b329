// libFuzzer target: a session compiles the program part of the input and
// runs it for a bounded number of iterations, fed from the input's schedule
// (the format is in fuzz_input.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veldor::fuzz::RunInput(
      std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
