// Runs over quiet stretches: while nothing changes and no input is due,
// the session skips iterations instead of stepping them. The run must end
// exactly as stepping one by one does: the same counter, values, trace
// rows, stop reason and random draws.
#include <gtest/gtest.h>

#include "engine/codes.h"
#include "session/session.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

struct Case {
  const char* name;
  std::string program;
  std::vector<ScheduleEntry> inputs;
  int max_iteration;
  int batch;
  std::string break_neuron;  // "" for none
};

struct RunRecord {
  RunResult result;
  int iteration;
  std::vector<extended> values;
  std::vector<std::string> rows;  // counter and a few values per iteration
  double next_draw = 0;
};

RunRecord Execute(const Case& c, StepperKind stepper, bool trace, bool draw = true) {
  Session session(&CompileProgram);
  CollectingSink sink;
  EXPECT_TRUE(session.Compile(SplitLines(c.program), sink).accepted) << c.name;
  session.net().set_stepper(stepper);
  for (const ScheduleEntry& entry : c.inputs) session.input_channels().AddEntry(entry, '.');
  session.set_max_iteration(c.max_iteration);
  session.set_iteration_step(c.batch);
  if (!c.break_neuron.empty()) {
    session.set_break_neuron(c.break_neuron);
    session.set_stop_value(1.0L);
  }
  RunRecord run;
  if (trace) {
    SessionObservers observers;
    observers.iteration_reached = [&](int counter) {
      std::string row = std::to_string(counter);
      for (int i = 1; i <= session.net().neuron_count(); i += 3) {
        row += "," + std::to_string(static_cast<double>(session.net().NeuronAt(i).value));
      }
      run.rows.push_back(row);
    };
    session.set_observers(observers);
  }
  run.result = session.Execute();
  run.iteration = session.iteration();
  for (int i = 1; i <= session.net().neuron_count(); ++i) {
    run.values.push_back(session.net().NeuronAt(i).value);
  }
  // The draws a skipped stretch owes are made when the next is asked for.
  if (draw) run.next_draw = session.random().Next();
  return run;
}

TEST(QuietRunTest, SkippingEndsLikeSteppingOneByOne) {
  const std::string echo =
      "VELDOR e(1,1) IS\nVAR n, sum : INTEGER;\n"
      "SEQ sum := 0; RECEIVE n FROM IN1; sum := sum + n; RECEIVE n FROM IN1; sum := sum + n;\n"
      "  SEND sum TO OUT1; ENDSEQ;\nENDDEF.\n";
  const Case cases[] = {
      {"waits for ever", echo, {}, 5000, 1, ""},
      {"two inputs far apart", echo,
       {{"U1", "700", "0", "0.5000000000005"}, {"U1", "1900", "0", "0.5000000000002"}}, 5000, 1,
       ""},
      {"a cycled input, batches of 7", echo, {{"U1", "100", "250", "0.5000000000003"}}, 3000, 7,
       ""},
      {"a break after the input", echo, {{"U1", "400", "0", "0.5000000000001"}}, 3000, 5,
       "RECV1Out"},
      {"the limit inside a batch", echo, {}, 1003, 10, ""},
  };
  for (const Case& c : cases) {
    for (const bool trace : {false, true}) {
      const RunRecord plain = Execute(c, StepperKind::kDense, trace);
      const RunRecord skipping = Execute(c, StepperKind::kAuto, trace);
      EXPECT_EQ(skipping.result, plain.result) << c.name;
      EXPECT_EQ(skipping.iteration, plain.iteration) << c.name;
      EXPECT_EQ(skipping.values, plain.values) << c.name;
      EXPECT_EQ(skipping.rows, plain.rows) << c.name;
      EXPECT_EQ(skipping.next_draw, plain.next_draw) << c.name;
    }
  }
}

// A program that waits for input reaches a limit of 10^9 iterations at
// once: the skipped stretch costs nothing.
TEST(QuietRunTest, ALongWaitEndsAtOnce) {
  Case c{"long wait",
         "VELDOR w(1,0) IS\nVAR n : INTEGER;\nSEQ RECEIVE n FROM IN1; ENDSEQ;\nENDDEF.\n",
         {},
         1000000000,
         1,
         ""};
  const RunRecord run = Execute(c, StepperKind::kAuto, false, /*draw=*/false);
  EXPECT_EQ(run.result, RunResult::kLimitReached);
  EXPECT_EQ(run.iteration, 1000000000);
}

}  // namespace
}  // namespace veldor
