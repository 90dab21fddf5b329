// libFuzzer target: the input seeds the program generator (progen/); the
// program runs on the net and in the interpreter, and a difference in
// their final variables, or in whether they end, stops the fuzzer. The
// first eight bytes are the seed, the ninth and tenth (when there) bound
// the nesting and the number of statements.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "progen/differential_check.h"
#include "progen/program_generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t seed = 0;
  for (std::size_t i = 0; i < size && i < 8; ++i) seed = seed << 8 | data[i];
  veldor::progen::GeneratorLimits limits;
  if (size > 8) limits.max_depth = 1 + data[8] % 5;
  if (size > 9) limits.max_statements = 1 + data[9] % 40;
  const std::string program =
      veldor::progen::RenderProgram(veldor::progen::GenerateProgram(seed, limits));
  const veldor::progen::CheckResult result = veldor::progen::CheckProgram(program);
  if (result.IsDifference() || result.verdict == veldor::progen::Verdict::kNetRefused) {
    std::fprintf(stderr, "%s\n%s", veldor::progen::VerdictName(result.verdict), program.c_str());
    for (const std::string& line : veldor::progen::DescribeDifference(result)) {
      std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::abort();
  }
  return 0;
}
