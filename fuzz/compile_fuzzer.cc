// libFuzzer target: the compiler and the equation listing on arbitrary
// program text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veldor::fuzz::CompileInput(
      std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
