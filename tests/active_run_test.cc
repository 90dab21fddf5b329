// Whole runs with the activity-driven step against dense runs: every
// example program and many generated ones, through a session (start pulse,
// random draws, input feeding), compared bit for bit at every iteration.
// A neuron left out of the recomputation shows as a row that differs.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "session/session.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

// One 64-bit digest of every value's 10 bytes per iteration.
struct RunDigest {
  RunResult result;
  int iteration = 0;
  std::vector<std::uint64_t> rows;
  int active_steps = 0;
};

std::uint64_t DigestValues(const Net& net, std::vector<extended>* scratch) {
  net.ValuesInOrder(scratch);
  std::uint64_t h = 1469598103934665603ull;
  for (const extended v : *scratch) {
    unsigned char bytes[10];
    std::memcpy(bytes, &v, sizeof bytes);
    for (const unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }
  return h;
}

// How a run steps: the stepper, and for dense steps the threads; a plan,
// when given, fixes the dense step's threads and clamp.
struct Stepping {
  StepperKind stepper;
  int threads = 1;
  std::optional<DensePlan> plan = std::nullopt;
};

RunDigest Run(const std::string& program, Stepping stepping, int max_iteration) {
  Session session(&CompileProgram);
  CollectingSink sink;
  RunDigest run;
  if (!session.Compile(SplitLines(program), sink).accepted) {
    ADD_FAILURE() << "does not compile: " << (sink.reports.empty() ? "" : sink.reports[0]) << "\n"
                  << program;
    return run;
  }
  session.net().set_stepper(stepping.stepper);
  // No least size for the pool: small nets are cut into parts too.
  session.net().set_step_threading({stepping.threads, 0});
  session.net().set_fixed_dense_plan(stepping.plan);
  // Every input channel gets values now and then, so programs that read
  // input go on, and the outside changes reach the step.
  for (int k = 1; k <= session.input_channels().channel_count(); ++k) {
    session.input_channels().AddEntry(
        {"U" + std::to_string(k), std::to_string(10 + 7 * k), "37", "0.5000000000003"}, '.');
  }
  session.set_max_iteration(max_iteration);
  std::vector<extended> scratch;
  SessionObservers observers;
  Net& net = session.net();
  observers.iteration_reached = [&](int) {
    run.rows.push_back(DigestValues(net, &scratch));
    run.active_steps += net.last_step_was_active();
  };
  session.set_observers(observers);
  // In slices, and between slices a value put in from outside, as a user
  // inserts one in the workbench.
  run.result = session.StartExecute();
  for (unsigned slice = 1; run.result == RunResult::kPaused; ++slice) {
    run.result = session.RunBatches(61);
    const int i = 1 + static_cast<int>((slice * 2654435761u) % net.neuron_count());
    net.SetValue(net.NeuronAt(i).name, slice % 2 ? 1.0L : 0.5000000000002L);
  }
  run.iteration = session.iteration();
  return run;
}

// The first iteration at which two runs differ, or -1.
int FirstDifference(const RunDigest& a, const RunDigest& b) {
  const std::size_t n = std::min(a.rows.size(), b.rows.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a.rows[i] != b.rows[i]) return static_cast<int>(i);
  }
  return a.rows.size() == b.rows.size() ? -1 : static_cast<int>(n);
}

const Stepping kActiveAndAuto[] = {{StepperKind::kActive}, {StepperKind::kAuto}};

// Every stepping of |others| runs |program| as one dense thread does.
void ExpectSameRuns(const std::string& program, const std::string& what, int max_iteration,
                    const std::vector<Stepping>& others = {std::begin(kActiveAndAuto),
                                                           std::end(kActiveAndAuto)}) {
  const RunDigest dense = Run(program, {StepperKind::kDense}, max_iteration);
  for (const Stepping& stepping : others) {
    const RunDigest other = Run(program, stepping, max_iteration);
    const std::string how = what + ", stepper " + std::to_string(static_cast<int>(stepping.stepper)) +
                            ", threads " + std::to_string(stepping.threads);
    EXPECT_EQ(other.result, dense.result) << how;
    EXPECT_EQ(other.iteration, dense.iteration) << how;
    EXPECT_EQ(FirstDifference(other, dense), -1) << how << "\n" << program;
    // The forced runs must really have taken the active step (the automatic
    // choice may keep small nets dense).
    if (stepping.stepper == StepperKind::kActive) {
      EXPECT_GT(other.active_steps, dense.iteration / 2) << how;
    }
  }
}

TEST(ActiveRunTest, EveryExampleRunsAsTheDenseStepRunsIt) {
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELDOR_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".net") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ExpectSameRuns(text.str(), entry.path().filename().string(), 3000);
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

// Random programs over a few variables: assignments, IF, nested SEQ and
// PAR, bounded WHILE loops, CHOOSE, LOCK and channel hand-overs, so that
// pulses, latches, loops and draws all meet the active step.
class ProgramMaker {
 public:
  explicit ProgramMaker(std::uint64_t seed) : rng_(seed) {}

  // A program of |statements| random statements in a row.
  std::string Make(int statements = 1) {
    loops_ = 0;
    std::string body;
    for (int i = 0; i < statements; ++i) body += Statement(0) + ";\n";
    std::string counters;
    for (int i = 1; i <= loops_; ++i) counters += ", c" + std::to_string(i);
    return "VELDOR g(1,1) IS\nVAR x, y, z" + counters +
           " : INTEGER;\n  b : BOOLEAN;\nSEQ\n" + body + "  SEND x TO OUT1;\nENDSEQ;\nENDDEF.\n";
  }

 private:
  int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  std::string Variable() { return std::string(1, "xyz"[Below(3)]); }

  std::string Operand() { return Below(3) ? Variable() : std::to_string(Below(9)); }

  std::string Expression() {
    switch (Below(6)) {
      case 0: return Operand() + " + " + Operand();
      case 1: return Variable() + " - " + Variable();
      case 2: return "MAX(" + Operand() + ", " + Operand() + ")";
      case 3: return "MIN(" + Operand() + ", " + Operand() + ")";
      case 4: return "INTEGER(REAL(" + Variable() + ") * " + std::to_string(Below(4)) + ".5)";
      default: return "SUCC(" + Variable() + ")";
    }
  }

  std::string Condition() {
    switch (Below(3)) {
      case 0: return Operand() + " < " + Operand();
      case 1: return Operand() + " > " + Operand();
      default: return "b";
    }
  }

  // A statement without its closing ';', which the block around it adds.
  std::string Statement(int depth) {
    const int kind = depth >= 3 ? Below(2) : Below(9);
    switch (kind) {
      case 0: return Variable() + " := " + Expression();
      case 1: return "b := " + Condition();
      case 2: return "IF " + Condition() + " THEN " + Statement(depth + 1) + " ELSE " +
                     Statement(depth + 1);
      case 3: return "SEQ\n" + Items(depth) + "ENDSEQ";
      case 4: return "PAR\n" + Items(depth) + "ENDPAR";
      case 5: {
        const std::string c = "c" + std::to_string(++loops_);
        return "SEQ " + c + " := 0; WHILE " + c + " < " + std::to_string(1 + Below(3)) +
               " DO SEQ\n" + Statement(depth + 1) + ";\n" + c + " := SUCC(" + c +
               "); ENDSEQ; ENDSEQ";
      }
      case 6: return "CHOOSE\n" + Items(depth) + "ENDCHOOSE";
      case 7: return "LOCK m;\n" + Items(depth) + "ENDLOCK";
      default: return "RECEIVE " + Variable() + " FROM IN1";
    }
  }

  // Two or three statements of a block, each closed.
  std::string Items(int depth) {
    std::string items;
    for (int i = 2 + Below(2); i > 0; --i) items += Statement(depth + 1) + ";\n";
    return items;
  }

  std::mt19937_64 rng_;
  int loops_ = 0;
};

TEST(ActiveRunTest, GeneratedProgramsRunAsTheDenseStepRunsThem) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const std::string program = ProgramMaker(seed).Make();
    ExpectSameRuns(program, "seed " + std::to_string(seed), 1500);
  }
}

// Dense runs with either clamp and with threads (where a net has blocks
// enough to share) give the dense run of the tuned step, bit for bit.
TEST(ActiveRunTest, EveryDensePlanRunsAsTheTunedDenseStep) {
  const DensePlan plans[] = {{1, SigmaClamp::kBranching},
                             {1, SigmaClamp::kBranchFree},
                             {3, SigmaClamp::kBranching},
                             {3, SigmaClamp::kBranchFree}};
  std::vector<std::pair<std::string, std::string>> programs;
  for (const auto& entry : std::filesystem::directory_iterator(VELDOR_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".net") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    programs.emplace_back(entry.path().filename().string(), text.str());
  }
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    programs.emplace_back("seed " + std::to_string(seed), ProgramMaker(seed).Make());
  }
  for (const auto& [what, program] : programs) {
    const RunDigest tuned = veldor::Run(program, {StepperKind::kDense, 3}, 1500);
    for (const DensePlan& plan : plans) {
      const RunDigest fixed = veldor::Run(program, {StepperKind::kDense, plan.threads, plan}, 1500);
      EXPECT_EQ(fixed.iteration, tuned.iteration) << what;
      EXPECT_EQ(FirstDifference(fixed, tuned), -1)
          << what << " threads " << plan.threads << " clamp " << static_cast<int>(plan.clamp);
    }
  }
}

}  // namespace
}  // namespace veldor

namespace veldor {
namespace {

std::string Repeated(const std::string& declarations, const std::string& unit, int times) {
  std::string text = "VELDOR shared(0,0) IS\nVAR " + declarations + ";\nSEQ\n";
  for (int i = 0; i < times; ++i) text += unit;
  return text + "ENDSEQ;\nENDDEF.\n";
}

// Variables read and written all over a program: their readers are held
// by their gates and skipped, the variables summed over their few writers
// that are not 0.
struct SharedProgram {
  const char* what;
  std::string text;
};

const SharedProgram kSharedPrograms[] = {
    {"two shared variables", Repeated("x, y : INTEGER", "  x := x + 1; y := MAX(x, y) - 2;\n", 50)},
    {"four shared variables", Repeated("a, b, c, d : INTEGER", "  a := b; b := c; c := d; d := a + c;\n", 30)},
    {"shared under conditions and loops",
     Repeated("x, i : INTEGER; r : REAL; b : BOOLEAN",
              "  IF x < 40 THEN x := x + 3 ELSE x := x - 7; b := (x > 20) AND NOT b;\n"
              "  i := 0; WHILE i < 2 DO SEQ r := r * 1.5 + REAL(x); i := SUCC(i); ENDSEQ;\n",
              20)},
    {"a shared counter behind a lock",
     "VELDOR ring(0,0) IS\nVAR count : INTEGER;\nSEQ\n  count := 0;\n  PAR\n" +
         [] {
           std::string branches;
           for (int i = 0; i < 40; ++i) branches += "    LOCK total;\n      count := count + 1;\n    ENDLOCK;\n";
           return branches;
         }() +
         "  ENDPAR;\nENDSEQ;\nENDDEF.\n"},
    {"a shared variable under random choices",
     Repeated("x : INTEGER", "  CHOOSE\n    x := x + 1;\n    x := x - 1;\n  ENDCHOOSE;\n", 40)},
};

// The active and automatic steps, and the dense one on several threads.
const std::vector<Stepping> kEverySteppingAndThreads = {
    {StepperKind::kActive}, {StepperKind::kAuto}, {StepperKind::kDense, 2},
    {StepperKind::kDense, 4}, {StepperKind::kAuto, 3}};

TEST(ActiveRunTest, SharedVariablesRunAsTheDenseStepRunsThem) {
  for (const SharedProgram& p : kSharedPrograms) {
    ExpectSameRuns(p.text, p.what, 4000, kEverySteppingAndThreads);
  }
}

TEST(ActiveRunTest, LongGeneratedProgramsRunAsTheDenseStepRunsThem) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    const std::string program = ProgramMaker(seed).Make(30);
    ExpectSameRuns(program, "long, seed " + std::to_string(seed), 2000, kEverySteppingAndThreads);
  }
}

}  // namespace
}  // namespace veldor
