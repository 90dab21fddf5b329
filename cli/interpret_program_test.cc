// veldorc interpret against veldorc run on every example: the same --vars
// lines where the interpreter runs the program, a clear refusal where it
// does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/veldorc.h"
#include "frontend/compiler.h"
#include "interpreter/interpret.h"

namespace veldor {
namespace {

struct Outcome {
  int status;
  std::vector<std::string> out;
  std::string err;
};

Outcome Veldorc(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CliEnvironment env{&CompileProgram, &SplitLines};
  env.interpret = &Interpret;
  const int status = RunVeldorc(args, env, out, err);
  Outcome o{status, {}, err.str()};
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) o.out.push_back(line);
  return o;
}

// How an example relates to the interpreter.
struct ExampleCase {
  const char* file;
  enum Kind { kSame, kRefused } kind = kSame;
  const char* refusal = "";
  // Options both commands get (a choice sequence goes to interpret only).
  std::vector<std::string> options = {};
  std::vector<std::string> choices = {};
};

const ExampleCase kExamples[] = {
    {"array_max.net"},
    {"asm_counter.net", ExampleCase::kRefused, "the interpreter does not run ASM blocks"},
    {"deadlock.net", ExampleCase::kSame, "", {"--max-iter", "300"}},
    {"declarations.net"},
    {"echo_io.net"},
    {"echo_io.net", ExampleCase::kSame, "", {"--input", "U1:10:0:int:21"}},
    // Due at 35, the answer is written as the watchdog's ABORT resets the
    // PAR: the reset reaches the branch one iteration later, after the write.
    {"echo_io.net", ExampleCase::kSame, "", {"--input", "U1:35:0:int:21"}},
    {"echo_io.net", ExampleCase::kSame, "", {"--input", "U1:40:0:int:21"}},
    {"exceptions.net"},
    {"fork_join.net"},
    {"functions.net"},
    {"grading.net"},
    {"guarded_worker.net"},
    {"never_ends.net", ExampleCase::kSame, "", {"--max-iter", "300"}},
    {"producer_consumer.net"},
    // The net draws 3 ups among 12 steps from its fixed random start; the
    // final values depend only on how many.
    {"random_walk.net", ExampleCase::kSame, "", {},
     {"1,2,2,1,2,2,2,1,2,2,2,2"}},
    {"running_sum.net"},
    {"sequence.net"},
    {"shared_counter.net"},
    {"sum_to_n.net"},
    {"watchdog.net"},
};

std::string NameOf(const std::string& line) { return line.substr(0, line.find(" = ")); }

TEST(InterpretExamples, EveryExampleIsInterpretedAsItRunsOrRefusedClearly) {
  std::set<std::string> covered;
  for (const ExampleCase& example : kExamples) {
    SCOPED_TRACE(example.file);
    covered.insert(example.file);
    const std::string path = std::string(VELDOR_EXAMPLES_DIR) + "/" + example.file;
    std::vector<std::string> interpret = {"interpret", path, "--vars"};
    interpret.insert(interpret.end(), example.options.begin(), example.options.end());
    for (const std::string& c : example.choices) {
      interpret.push_back("--choose");
      interpret.push_back(c);
    }
    const Outcome interpreted = Veldorc(interpret);
    if (example.kind == ExampleCase::kRefused) {
      EXPECT_EQ(interpreted.status, kExitRefused);
      EXPECT_NE(interpreted.err.find(example.refusal), std::string::npos) << interpreted.err;
      EXPECT_TRUE(interpreted.out.empty());
      continue;
    }
    ASSERT_EQ(interpreted.status, kExitOk) << interpreted.err;
    ASSERT_FALSE(interpreted.out.empty());
    EXPECT_EQ(interpreted.out.back().rfind("end: ", 0), 0u) << interpreted.out.back();
    const std::vector<std::string> lines(interpreted.out.begin(), interpreted.out.end() - 1);

    std::vector<std::string> run = {"run", path, "--vars"};
    run.insert(run.end(), example.options.begin(), example.options.end());
    const Outcome ran = Veldorc(run);
    ASSERT_EQ(ran.status, kExitOk) << ran.err;
    // run prints the variables as one block; find where it starts.
    const auto start = lines.empty()
                           ? ran.out.begin()
                           : std::find_if(ran.out.begin(), ran.out.end(),
                                          [&](const std::string& l) {
                                            return NameOf(l) == NameOf(lines.front());
                                          });
    ASSERT_LE(static_cast<std::size_t>(ran.out.end() - start), ran.out.size());
    ASSERT_GE(static_cast<std::size_t>(ran.out.end() - start), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i], *(start + static_cast<std::ptrdiff_t>(i)));
    }
  }
  // Every example is in the table.
  for (const auto& entry : std::filesystem::directory_iterator(VELDOR_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".net") continue;
    EXPECT_EQ(covered.count(entry.path().filename().string()), 1u)
        << entry.path().filename() << " is not in the table";
  }
}

TEST(InterpretExamples, TheInterpreterStopsAtTheIterationLimitAsRunDoes) {
  const std::string path = std::string(VELDOR_EXAMPLES_DIR) + "/sum_to_n.net";
  const Outcome o = Veldorc({"interpret", path, "--max-iter", "50"});
  ASSERT_EQ(o.status, kExitOk) << o.err;
  ASSERT_EQ(o.out.size(), 1u);
  EXPECT_EQ(o.out[0], "end: still running at iteration 50, limit reached");
}

TEST(InterpretExamples, OptionsThatNeedTheNetAreRefused) {
  const std::string path = std::string(VELDOR_EXAMPLES_DIR) + "/sequence.net";
  for (const char* option : {"--watch", "--trace", "--seed"}) {
    SCOPED_TRACE(option);
    const Outcome o = Veldorc({"interpret", path, option, "1"});
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_NE(o.err.find(std::string(option) + " needs the net"), std::string::npos) << o.err;
    EXPECT_EQ(HelpText("interpret").find(option), std::string::npos);
  }
  const Outcome bad = Veldorc({"interpret", path, "--choose", "1,x"});
  EXPECT_EQ(bad.status, kExitUsage);
  EXPECT_NE(bad.err.find("--choose"), std::string::npos) << bad.err;
}

TEST(InterpretExamples, ACompileErrorIsReportedAsRunReportsIt) {
  const std::string path = ::testing::TempDir() + "interpret_compile_error.net";
  {
    std::ofstream(path) << "VELDOR p(0,0) IS\nVAR x : INTEGER;\nSEQ x := TRUE; ENDSEQ;\nENDDEF.\n";
  }
  const Outcome interpreted = Veldorc({"interpret", path, "--vars"});
  const Outcome ran = Veldorc({"run", path, "--vars"});
  EXPECT_EQ(interpreted.status, kExitCompileFailed);
  EXPECT_EQ(interpreted.err, ran.err);
}

}  // namespace
}  // namespace veldor
