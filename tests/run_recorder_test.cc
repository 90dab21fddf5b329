// The dump of a whole net written from the net's change journal against the
// same dump written by comparing every neuron at every iteration: every
// example program, with every stepper and input on every channel. A change
// the journal misses shows as a line that differs.
#include "session/run_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session/session.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The dump of a run of |program|; |every_neuron_named| names every neuron
// as watched, so the recorder compares them all instead of following the
// journal.
std::string Dump(const std::string& program, StepperKind stepper, bool every_neuron_named) {
  Session session(&CompileProgram);
  CollectingSink sink;
  if (!session.Compile(SplitLines(program), sink).accepted) return "does not compile";
  session.net().set_stepper(stepper);
  for (int k = 1; k <= session.input_channels().channel_count(); ++k) {
    session.input_channels().AddEntry(
        {"U" + std::to_string(k), std::to_string(3 + 5 * k), "11", "int:" + std::to_string(k)},
        '.');
  }
  session.set_max_iteration(400);
  std::vector<std::string> watch;
  if (every_neuron_named) {
    for (int i = 1; i <= session.net().neuron_count(); ++i) {
      watch.push_back(session.net().NeuronAt(i).name);
    }
  }
  std::ostringstream dump;
  RunRecorder recorder(session.net(), watch, {nullptr, &dump}, "today", "run");
  session.set_observers(recorder.Observers());
  session.Execute();
  recorder.End(session.iteration());
  return dump.str();
}

TEST(RunRecorderTest, ADumpFromTheJournalWritesWhatComparingEveryNeuronWrites) {
  int programs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELDOR_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".net") continue;
    const std::string program = ReadFile(entry.path());
    for (const StepperKind stepper :
         {StepperKind::kDense, StepperKind::kActive, StepperKind::kAuto}) {
      const std::string journal = Dump(program, stepper, false);
      const std::string compared = Dump(program, stepper, true);
      EXPECT_EQ(journal, compared) << entry.path().filename() << " stepper "
                                   << static_cast<int>(stepper);
    }
    ++programs;
  }
  EXPECT_GT(programs, 0);
}

}  // namespace
}  // namespace veldor
