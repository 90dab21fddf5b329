// Large generated programs for the compile benchmarks.
#ifndef VELDOR_BENCH_GENERATED_PROGRAM_H_
#define VELDOR_BENCH_GENERATED_PROGRAM_H_

#include <string>
#include <vector>

namespace veldor {

// A program of about |statements| statements: a PAR of SEQ bodies, each a
// run of SKIPs and small PARs, with variables declared in every body. It
// makes some 4 neurons a statement.
std::vector<std::string> ParOfSeqsProgram(long statements);

}  // namespace veldor

#endif  // VELDOR_BENCH_GENERATED_PROGRAM_H_
