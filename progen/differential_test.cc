// The net against the interpreter: a fixed set of generated programs, and
// the kept programs of earlier differences with the lines both must end
// with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "progen/differential_check.h"
#include "progen/program_generator.h"
#include "progen/regression_case.h"

namespace veldor::progen {
namespace {

std::string Explain(const CheckResult& result) {
  std::string text = std::string(VerdictName(result.verdict)) + "\n";
  if (result.net.refused) text += "compiler: " + result.net.message + "\n";
  if (result.interpreter.refused) text += "interpreter: " + result.interpreter.message + "\n";
  for (const std::string& line : DescribeDifference(result)) text += line + "\n";
  return text;
}

TEST(Differential, GeneratedProgramsAgree) {
  for (std::uint64_t seed = 1; seed <= 500; ++seed) {
    const std::string text = RenderProgram(GenerateProgram(seed));
    const CheckResult result = CheckProgram(text);
    EXPECT_EQ(result.verdict, Verdict::kSame) << "seed " << seed << ": " << Explain(result) << text;
  }
}

std::vector<std::filesystem::path> KeptCases() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(VELDOR_DIFFERENTIAL_DIR)) {
    if (entry.path().extension() == ".net") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Differential, KeptCasesEndWithTheirExpectedLines) {
  for (const std::filesystem::path& file : KeptCases()) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const RegressionCase kept = ParseRegression(text.str());
    ASSERT_FALSE(kept.expected_vars.empty()) << file;
    const CheckResult result = CheckProgram(kept.program);
    EXPECT_EQ(result.verdict, Verdict::kSame) << file << ": " << Explain(result);
    EXPECT_EQ(result.net.variable_lines, kept.expected_vars) << file;
    EXPECT_EQ(result.interpreter.variable_lines, kept.expected_vars) << file;
  }
}

}  // namespace
}  // namespace veldor::progen
