#include "progen/regression_case.h"

#include <sstream>
#include <string_view>

namespace veldor::progen {
namespace {
constexpr std::string_view kVarsPrefix = "-- vars: ";
}  // namespace

std::string RegressionText(const std::string& program, const std::vector<std::string>& why,
                           const std::vector<std::string>& expected_vars) {
  std::string text;
  for (const std::string& line : why) text += "-- " + line + "\n";
  for (const std::string& line : expected_vars) text += std::string(kVarsPrefix) + line + "\n";
  return text + program;
}

RegressionCase ParseRegression(const std::string& text) {
  RegressionCase kept;
  kept.program = text;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(kVarsPrefix, 0) == 0) kept.expected_vars.push_back(line.substr(kVarsPrefix.size()));
  }
  return kept;
}

}  // namespace veldor::progen
