// A kept program of the differential check: a .net file whose leading
// comment lines "-- vars: NAME = VALUE" give the variable lines that both
// the net and the interpreter must end with, in order.
#ifndef VELDOR_PROGEN_REGRESSION_CASE_H_
#define VELDOR_PROGEN_REGRESSION_CASE_H_

#include <string>
#include <vector>

namespace veldor::progen {

struct RegressionCase {
  std::string program;                     // the whole file, comments included
  std::vector<std::string> expected_vars;  // from its "-- vars: " lines
};

// The file's text with |why| (one comment line per entry) and the
// expected lines put in front of |program|.
std::string RegressionText(const std::string& program, const std::vector<std::string>& why,
                           const std::vector<std::string>& expected_vars);

// Reads the expected lines back out of a case's text.
RegressionCase ParseRegression(const std::string& text);

}  // namespace veldor::progen

#endif  // VELDOR_PROGEN_REGRESSION_CASE_H_
