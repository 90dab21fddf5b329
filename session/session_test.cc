/*
 * Checks Session's run control against small nets spelled out as script lines, so the expected
 * counter, neuron values and observer calls can be worked out by hand. A fixture joins a Session
 * built on CompileScript with a Recorder, whose observers turn what a shell would display into a
 * log of strings and a list of reached counters. Tests compile a script, set limits or break
 * conditions, issue commands, then compare the result, the state and the whole log. Because
 * Session keeps its settings and generator between commands, later steps of a test often depend on
 * earlier ones. A second fixture adds scheduled input values and samples one neuron at each
 * counter.
 */
#include "session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/number_text.h"
#include "session/scripted_compiler.h"

namespace veldor {
namespace {

using Lines = std::vector<std::string>;

// Mn0In -> A -> Mn0Out: the end neuron fires two steps after the start.
const Lines kChain = {
    "header 0",          "neuron Mn0In 0",       "neuron A 0",
    "neuron Mn0Out 0",   "synapse Mn0In A 1",    "synapse A Mn0Out 1",
};

// B is 1 in iteration 2 only; there is no end neuron.
const Lines kPulse = {"header 0", "neuron Mn0In 0", "neuron B 0",
                      "synapse Mn0In B 1"};

// Writes every observer call into one log, so tests compare whole sequences.
struct Recorder {
  // Calls land here in the order they arrive, so comparing the whole vector also catches a wrong
  // order or an extra call, not just a missing one.
  std::vector<std::string> log;
  std::vector<int> reached;  // the counters of iteration_reached

  // The lambdas capture this, so the Recorder must stay at the same address for as long as a
  // session may call them. Passing false leaves equation_line empty, which makes the session skip
  // the equation listing.
  SessionObservers Observers(bool with_equations = true) {
    SessionObservers o;
    o.help_text = [this](const std::string& t) { log.push_back("help " + t); };
    o.progress_reset = [this](int n) { log.push_back("reset " + std::to_string(n)); };
    o.progress_step = [this] { log.push_back("step"); };
    o.progress_smooth = [this](bool on) { log.push_back(on ? "smooth" : "unsmooth"); };
    o.refresh_list = [this] { log.push_back("refresh"); };
    o.iteration_shown = [this](int c) { log.push_back("Iter: " + std::to_string(c)); };
    o.run_cleared = [this] { log.push_back("cleared"); };
    o.network_text = [this](const std::string& t) { log.push_back("net " + t); };
    if (with_equations) {
      o.equation_line = [this](const std::string& l) { log.push_back(l); };
    }
    // Kept out of the log: the expected logs would otherwise need an entry for each counter next
    // to its "Iter: " text.
    o.iteration_reached = [this](int c) { reached.push_back(c); };
    return o;
  }
};

// Base fixture. GoogleTest builds a new one for each test, so settings, queues and the random
// sequence do not carry over from one test to the next.
class SessionTest : public ::testing::Test {
 protected:
  // The observers are installed in the body, not in the initialiser list, because recorder_ is
  // declared after session_ and does not exist yet while session_ is being built.
  SessionTest() : session_(&CompileScript) {
    session_.set_observers(recorder_.Observers());
  }

  // Drops what the compile itself reported, so a following comparison covers just the commands
  // under test. Tests about the compile's own output call session_.Compile directly instead.
  CompileReport Compile(const Lines& lines) {
    CompileReport report = session_.Compile(lines, sink_);
    recorder_.log.clear();
    recorder_.reached.clear();
    return report;
  }

  // Both ends are included: Counters(3, 5) gives 3, 4, 5. When to is below from the result is
  // empty.
  std::vector<int> Counters(int from, int to) {
    std::vector<int> counters;
    for (int c = from; c <= to; ++c) counters.push_back(c);
    return counters;
  }

  Session session_;
  CollectingSink sink_;
  Recorder recorder_;
};

TEST_F(SessionTest, CompileReportsTheCountsAndShowsTheNet) {
  const CompileReport report = session_.Compile(kChain, sink_);
  EXPECT_TRUE(report.accepted);
  EXPECT_EQ(report.result_text, "OK : 3 Neurons and 2 Synapses");
  EXPECT_TRUE(session_.compiled());
  EXPECT_EQ(session_.main_block_name(), "Mn0");
  // The progress ranges follow the script: 6 for its six lines, 3 for the three neurons while the
  // list and the equations are made, and 30 at the end. A neuron without inputs and with bias 0,
  // such as Mn0In, lists an empty sum.
  const std::vector<std::string> expected = {
      "cleared", "net ", "help Compiling...", "reset 6",
      "step", "step", "step", "step", "step", "step",  // lines read
      "cleared", "help Making List...", "reset 3", "refresh",
      "help Showing Equations...", "reset 3",
      "Mn0In(i+1) = sigma( )", "step",
      "A(i+1) = sigma( + 1.0 * Mn0In(i) )", "step",
      "Mn0Out(i+1) = sigma( + 1.0 * A(i) )", "step",
      "net OK : 3 Neurons and 2 Synapses", "reset 30",
  };
  EXPECT_EQ(recorder_.log, expected);
}

TEST_F(SessionTest, FailedCompileShowsWhatWasBuiltAndRunsAnswerNotCompiled) {
  session_.set_observers(recorder_.Observers(false));
  const CompileReport report = session_.Compile(
      {"header 0", "neuron Mn0In 0.5",
       "report Warning at line 2: unknown name at or before `x'."},
      sink_);
  EXPECT_FALSE(report.accepted);
  EXPECT_EQ(report.result_text, "Parsing Error!!!");
  EXPECT_EQ(sink_.reports, Lines{"Warning at line 2: unknown name at or before `x'."});
  EXPECT_FALSE(session_.compiled());
  EXPECT_EQ(session_.net().neuron_count(), 1);
  // One neuron was built, so the closing range is 10, where the three-neuron net ends with 30. The
  // failed compile still goes through the closing steps.
  EXPECT_EQ(recorder_.log.back(), "reset 10");
  // Cleared so that the last check can show that the refused commands made no observer call at
  // all.
  recorder_.log.clear();
  EXPECT_EQ(session_.Execute(), RunResult::kNotCompiled);
  EXPECT_EQ(session_.Continue(), RunResult::kNotCompiled);
  EXPECT_EQ(session_.Step(), RunResult::kNotCompiled);
  EXPECT_EQ(session_.iteration(), 0);
  // A refused command must not prepare a run either: had one done so, the start neuron would hold
  // 1 and the counter would be 1.
  EXPECT_EQ(session_.net().GetValue("Mn0In"), 0.0L);
  EXPECT_TRUE(recorder_.log.empty());
}

TEST_F(SessionTest, CompileStartsTheRunStateAfresh) {
  Compile(kPulse);
  session_.set_break_neuron("B");
  session_.set_stop_value(1.0L);
  // Mn0In is 1 at counter 1, so one step makes B 1 at counter 2, where the break test holds. This
  // leaves a paused run with a nonzero counter for the second compile to clear.
  ASSERT_EQ(session_.Execute(), RunResult::kBreak);
  ASSERT_EQ(session_.iteration(), 2);
  Compile(kPulse);
  EXPECT_EQ(session_.iteration(), 0);
  EXPECT_EQ(session_.break_neuron(), "");
  EXPECT_FALSE(session_.stopped());
  EXPECT_TRUE(session_.compiled());
}

TEST_F(SessionTest, CompileHandsOverTheSettings) {
  session_.settings().initial_suffix = 7;
  // Idle has no synapses, so its presence after the compile shows whether the setting reached the
  // net. The second compile, with the setting on, must drop it.
  session_.set_remove_unused(false);
  Compile({"header 3 random", "neuron Mn7In 0", "neuron Idle 0"});
  EXPECT_EQ(session_.main_block_name(), "Mn7");
  EXPECT_EQ(session_.start_neuron(), "Mn7In");
  EXPECT_EQ(session_.end_neuron(), "Mn7Out");
  EXPECT_TRUE(session_.uses_random());
  EXPECT_EQ(session_.input_channels().channel_count(), 3);
  EXPECT_TRUE(session_.net().NeuronExists("Idle"));
  session_.set_remove_unused(true);
  Compile({"header 1", "neuron Mn7In 0", "neuron Idle 0"});
  EXPECT_FALSE(session_.net().NeuronExists("Idle"));
  EXPECT_FALSE(session_.uses_random());
}

// In the chain, Mn0In is 1 at counter 1, A at 2 and Mn0Out at 3, and the stop test before the next
// step then ends the run at 3. The 0.5 and 1E-13 cases fall short of exactly 1 and so run on to
// the limit. Limits of 1 and below end at counter 1, since preparing the run already sets the
// counter to 1 before the first stop test.
TEST_F(SessionTest, TheStopTestEndsRuns) {
  struct Case {
    const char* name;
    Lines script;
    int max_iteration;
    RunResult result;
    int iteration;
  } cases[] = {
      {"end neuron exactly 1", kChain, 20, RunResult::kEndNeuronFired, 3},
      {"end neuron at 0.5", {"header 0", "neuron Mn0In 0", "neuron Mn0Out 0",
                             "synapse Mn0In Mn0Out 0.5"},
       20, RunResult::kLimitReached, 20},
      {"end neuron below 1 by 1E-13", {"header 0", "neuron Mn0In 0",
                                       "neuron Mn0Out -0.0000000000001",
                                       "synapse Mn0In Mn0Out 1"},
       20, RunResult::kLimitReached, 20},
      {"no end neuron", kPulse, 20, RunResult::kLimitReached, 20},
      {"limit 1", kChain, 1, RunResult::kLimitReached, 1},
      {"limit 0", kChain, 0, RunResult::kLimitReached, 1},
      {"limit -5", kChain, -5, RunResult::kLimitReached, 1},
  };
  for (const Case& c : cases) {
    Compile(c.script);
    session_.set_max_iteration(c.max_iteration);
    EXPECT_EQ(session_.Execute(), c.result) << c.name;
    EXPECT_EQ(session_.iteration(), c.iteration) << c.name;
    EXPECT_TRUE(session_.stopped()) << c.name;
    // The counters must come without gaps. In the cases that run to 20 the net falls quiet after a
    // few steps, yet each counter up to the limit still has to be reported.
    EXPECT_EQ(recorder_.reached, Counters(1, c.iteration)) << c.name;
  }
}

TEST_F(SessionTest, ExecuteReportsEachIterationAndRefreshesAtTheEnd) {
  Compile(kChain);
  EXPECT_EQ(session_.Execute(), RunResult::kEndNeuronFired);
  // Two steps take the counter from 1 to 3. Execute shows no "Iter: 1" and refreshes once at the
  // end, unlike Continue from counter 0, which shows the prepared run first.
  const std::vector<std::string> expected = {
      "help Executing...", "unsmooth",
      "step", "Iter: 2", "step", "Iter: 3",
      "refresh", "help ", "smooth",
  };
  EXPECT_EQ(recorder_.log, expected);
  EXPECT_EQ(session_.net().GetValue("Mn0Out"), 1.0L);
}

// The run is prepared, so Mn0In is 1, but the stop test holds before the first step and A stays 0.
// The closing refresh, empty help text and smooth style still come.
TEST_F(SessionTest, ALimitOfOneStepsNothing) {
  Compile(kChain);
  session_.set_max_iteration(1);
  EXPECT_EQ(session_.Execute(), RunResult::kLimitReached);
  EXPECT_EQ(session_.net().GetValue("Mn0In"), 1.0L);
  EXPECT_EQ(session_.net().GetValue("A"), 0.0L);
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{
                               "help Executing...", "unsmooth", "refresh",
                               "help ", "smooth"}));
}

// With batches of 10 the break test sees counters 11, 21 and so on up to 91; the next batch is cut
// short at the limit of 100. B is 1 at counter 2 alone, so a stop value of 1 is missed, while a
// stop value of 0 already matches at 11.
TEST_F(SessionTest, TheBreakTestRunsAfterWholeBatchesOnly) {
  struct Case {
    int batch;
    extended stop_value;
    RunResult result;
    int iteration;
  } cases[] = {
      {1, 1.0L, RunResult::kBreak, 2},
      {10, 1.0L, RunResult::kLimitReached, 100},  // B is 1 within a batch only
      {10, 0.0L, RunResult::kBreak, 11},
      {1, 0.9999999999L, RunResult::kLimitReached, 100},  // exact equality
  };
  for (const Case& c : cases) {
    Compile(kPulse);
    session_.set_max_iteration(100);
    session_.set_iteration_step(c.batch);
    session_.set_break_neuron("B");
    session_.set_stop_value(c.stop_value);
    EXPECT_EQ(session_.Execute(), c.result) << c.batch;
    EXPECT_EQ(session_.iteration(), c.iteration) << c.batch;
  }
}

// Compile empties the break neuron, so the first run has a value but no neuron to watch. The
// second has the neuron but no value. In both, B passes through 1 without a break.
TEST_F(SessionTest, TheBreakTestNeedsBothNeuronAndValue) {
  Compile(kPulse);
  session_.set_max_iteration(10);
  session_.set_stop_value(1.0L);
  EXPECT_EQ(session_.Execute(), RunResult::kLimitReached);
  session_.set_break_neuron("B");
  session_.set_stop_value(std::nullopt);
  EXPECT_EQ(session_.Execute(), RunResult::kLimitReached);
}

TEST_F(SessionTest, ABreakPausesTheRunAndContinueGoesOn) {
  Compile(kPulse);
  session_.set_max_iteration(5);
  session_.set_break_neuron("B");
  session_.set_stop_value(1.0L);
  ASSERT_EQ(session_.Execute(), RunResult::kBreak);
  // The clear flag is what lets Continue go on from counter 2 instead of starting over.
  EXPECT_FALSE(session_.stopped());
  EXPECT_EQ(recorder_.log.back(), "refresh");  // help and style stay
  recorder_.reached.clear();

  EXPECT_EQ(session_.Continue(), RunResult::kLimitReached);
  // B is back at 0 from counter 3 on, so the break test does not hold again and the limit of 5
  // ends the run.
  EXPECT_EQ(recorder_.reached, Counters(3, 5));
  recorder_.reached.clear();

  // After the end Continue starts a new run from reset values.
  EXPECT_EQ(session_.Continue(), RunResult::kBreak);
  EXPECT_EQ(recorder_.reached, Counters(1, 2));
  recorder_.reached.clear();

  // Execute always starts a new run, also from a paused one.
  EXPECT_EQ(session_.Execute(), RunResult::kBreak);
  EXPECT_EQ(recorder_.reached, Counters(1, 2));
}

// In slices: a budget of batches pauses the run, which the next slice goes
// on with; the end is the one an unsliced Execute reaches.
TEST_F(SessionTest, ARunInSlicesEndsLikeOneExecute) {
  Compile(kPulse);
  session_.set_max_iteration(7);
  ASSERT_EQ(session_.StartExecute(), RunResult::kPaused);
  EXPECT_EQ(session_.RunBatches(2), RunResult::kPaused);
  EXPECT_EQ(session_.iteration(), 3);
  EXPECT_EQ(session_.RunBatches(0), RunResult::kPaused);
  EXPECT_EQ(session_.RunBatches(100), RunResult::kLimitReached);
  EXPECT_EQ(recorder_.reached, Counters(1, 7));
  EXPECT_TRUE(session_.stopped());

  Session fresh(&CompileScript);
  EXPECT_EQ(fresh.StartExecute(), RunResult::kNotCompiled);
}

// A stop request, here from an observer as a shell's key would make it,
// ends the run after the batch; Continue goes on to the same end.
TEST_F(SessionTest, AStopRequestInterruptsAndContinueGoesOn) {
  Compile(kChain);
  session_.set_max_iteration(50);
  SessionObservers observers = recorder_.Observers();
  observers.iteration_reached = [this](int counter) {
    recorder_.reached.push_back(counter);
    // The request is made at counter 2 only, so the Continue below, which goes on at 3, is not
    // interrupted again.
    if (counter == 2) session_.RequestStop();
  };
  session_.set_observers(observers);
  EXPECT_EQ(session_.Execute(), RunResult::kInterrupted);
  EXPECT_FALSE(session_.stopped());
  EXPECT_EQ(session_.iteration(), 2);
  EXPECT_EQ(session_.Continue(), RunResult::kEndNeuronFired);
  EXPECT_EQ(recorder_.reached, Counters(1, 3));

  // A request made while nothing runs is dropped by the next start.
  session_.RequestStop();
  session_.set_observers(recorder_.Observers());
  // Had the earlier request survived the start, this run would end with kInterrupted after its
  // first batch.
  EXPECT_EQ(session_.Execute(), RunResult::kEndNeuronFired);
}

TEST_F(SessionTest, ContinueBeforeAnyRunStartsOne) {
  Compile(kChain);
  EXPECT_EQ(session_.Continue(), RunResult::kEndNeuronFired);
  // At counter 0 Continue first prepares the run, which gives the leading "refresh" and "Iter: 1";
  // the help text and the progress style change only after that.
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{
                               "refresh", "Iter: 1", "help Executing...",
                               "unsmooth", "step", "Iter: 2", "step", "Iter: 3",
                               "refresh", "help ", "smooth"}));
}

// The first call sets the start neuron and the counter, and the second runs the first batch. Step
// leaves the help text and the progress style alone, so neither appears in the log.
TEST_F(SessionTest, FirstStepOnlyPreparesTheRun) {
  Compile(kChain);
  EXPECT_EQ(session_.Step(), RunResult::kPaused);
  EXPECT_EQ(session_.iteration(), 1);
  EXPECT_EQ(session_.net().GetValue("Mn0In"), 1.0L);
  EXPECT_EQ(session_.net().GetValue("A"), 0.0L);
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{"refresh", "Iter: 1"}));
  recorder_.log.clear();

  EXPECT_EQ(session_.Step(), RunResult::kPaused);
  EXPECT_EQ(session_.iteration(), 2);
  EXPECT_EQ(session_.net().GetValue("A"), 1.0L);
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{"step", "Iter: 2", "refresh"}));
  EXPECT_EQ(recorder_.reached, Counters(1, 2));
}

// Of the five iterations asked for, two run before Mn0Out is 1 at counter 3. RunIterations
// refreshes only after a batch that ran to its end, so the log has no "refresh", whereas Execute
// would add one when it ends.
TEST_F(SessionTest, AStepCutShortByTheStopTestDoesNotRefresh) {
  Compile(kChain);
  session_.set_iteration_step(5);
  ASSERT_EQ(session_.Step(), RunResult::kPaused);
  recorder_.log.clear();
  EXPECT_EQ(session_.Step(), RunResult::kEndNeuronFired);
  EXPECT_EQ(session_.iteration(), 3);
  EXPECT_TRUE(session_.stopped());
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{"step", "Iter: 2", "step", "Iter: 3"}));

  // The next Step starts over from reset values.
  recorder_.log.clear();
  EXPECT_EQ(session_.Step(), RunResult::kPaused);
  EXPECT_EQ(session_.iteration(), 1);
  EXPECT_EQ(session_.net().GetValue("Mn0Out"), 0.0L);
}

TEST_F(SessionTest, AnIterationStepBelowOneCountsAsOne) {
  for (int step : {0, -3}) {
    Compile(kPulse);
    session_.set_max_iteration(5);
    session_.set_iteration_step(step);
    EXPECT_EQ(session_.Execute(), RunResult::kLimitReached) << step;
    EXPECT_EQ(recorder_.reached, Counters(1, 5)) << step;
    recorder_.reached.clear();
    // Execute has set the stopped flag, so the first Step resets and prepares at counter 1, and
    // the second must move by exactly one iteration, to 2.
    ASSERT_EQ(session_.Step(), RunResult::kPaused);
    ASSERT_EQ(session_.Step(), RunResult::kPaused);
    EXPECT_EQ(session_.iteration(), 2) << step;
  }
}

// The values GuessR holds at counters 1, 2, 3, 4.
std::vector<extended> GuessValues(Session& session) {
  std::vector<extended> values;
  SessionObservers observers;
  observers.iteration_reached = [&](int) {
    values.push_back(session.net().GetValue("GuessR"));
  };
  session.set_observers(observers);
  session.set_max_iteration(4);
  session.Execute();
  return values;
}

TEST_F(SessionTest, GuessRGetsTheSeedAndThenAFreshNumberEveryIteration) {
  RandomSource reference;
  // The declarators are initialised from left to right, so r1 to r6 hold the draws in order. This
  // relies on a new RandomSource giving the same sequence as the one inside the session.
  const extended r1 = reference.Next(), r2 = reference.Next(),
                 r3 = reference.Next(), r4 = reference.Next(),
                 r5 = reference.Next(), r6 = reference.Next();
  Compile({"header 0 random", "neuron Mn0In 0", "neuron GuessR 0.5"});
  // The seed setting is a double, so the expected value is cast from the double 0.987; a long
  // double literal could differ in its last digits. GuessR's bias of 0.5 does not show, since the
  // fresh number replaces the stepped value.
  EXPECT_EQ(GuessValues(session_),
            (std::vector<extended>{static_cast<extended>(0.987), r1, r2, r3}));
  // Without the random neurons announced the seed is not set, but the
  // draws go on.
  Compile({"header 0", "neuron Mn0In 0", "neuron GuessR 0.5"});
  // The sequence goes on with r4 because compiling does not restart the generator; the first run
  // used three draws for its three steps.
  EXPECT_EQ(GuessValues(session_), (std::vector<extended>{0.0L, r4, r5, r6}));
}

TEST_F(SessionTest, SeedSettingGivesGuessRItsStartValue) {
  session_.settings().seed = 0.25;
  Compile({"header 0 random", "neuron Mn0In 0", "neuron GuessR 0.5"});
  EXPECT_EQ(GuessValues(session_).front(), 0.25L);
}

TEST_F(SessionTest, ResetThrowsTheNetAwayButKeepsTheInputs) {
  Compile({"header 1", "neuron Mn0In 1"});
  ASSERT_TRUE(session_.input_channels().AddEntry({"U1", "1", "0", "5"}, '.'));
  // With a limit of 1 the value due at iteration 1 is queued when the run is prepared, but no step
  // follows to feed it. It is therefore still in the queue when Reset is called.
  session_.set_max_iteration(1);
  ASSERT_EQ(session_.Execute(), RunResult::kLimitReached);
  session_.set_break_neuron("Mn0In");
  recorder_.log.clear();
  session_.Reset();
  EXPECT_FALSE(session_.compiled());
  EXPECT_FALSE(session_.stopped());
  EXPECT_EQ(session_.iteration(), 0);
  EXPECT_EQ(session_.break_neuron(), "");
  EXPECT_EQ(session_.net().neuron_count(), 0);
  // Reset empties the network panel and refreshes the list over the emptied net; it changes
  // neither the help text nor the progress bar.
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{"cleared", "net ", "refresh"}));
  EXPECT_EQ(session_.input_channels().schedule().size(), 1u);
  EXPECT_EQ(session_.input_channels().ShowQueue(1), "<5>");
  EXPECT_EQ(session_.Execute(), RunResult::kNotCompiled);
  EXPECT_EQ(session_.Step(), RunResult::kNotCompiled);
  EXPECT_EQ(session_.Continue(), RunResult::kNotCompiled);
}

TEST_F(SessionTest, BreakNeuronIsCutToTwentyFourCharacters) {
  session_.set_break_neuron("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(session_.break_neuron(), "ABCDEFGHIJKLMNOPQRSTUVWX");
}

// Channel 1 holds a fed value (self-synapse); its flag is 1 after every step
// (bias 1), and 0 right after the start, as in compiled programs.
const Lines kOneChannel = {
    "header 1",
    "neuron Mn0In 0",
    "neuron VARCMn0:IN1 0",
    "synapse VARCMn0:IN1 VARCMn0:IN1 1",
    "neuron VARCMn0:IN1Flg 1",
    "neuron VARCMn0:IN4 0",  // a channel the program does not announce
    "synapse VARCMn0:IN4 VARCMn0:IN4 1",
    "neuron VARCMn0:IN4Flg 1",
};

// Adds scheduled inputs to the base fixture. Tests compile first and schedule afterwards, then
// compare a channel neuron's value counter by counter.
class InputRunTest : public SessionTest {
 protected:
  // The values of |neuron| at counters 1..limit of one Execute.
  std::vector<extended> Run(const std::string& neuron, int limit) {
    std::vector<extended> values;
    // Starting from the recorder's observers keeps the log filling, so refreshes can still be
    // counted. Only iteration_reached is replaced, so recorder_.reached stays empty here. The new
    // lambda refers to locals of this call, and the next Run replaces it before stepping.
    SessionObservers observers = recorder_.Observers();
    observers.iteration_reached = [&](int) {
      values.push_back(session_.net().GetValue(neuron));
    };
    session_.set_observers(observers);
    session_.set_max_iteration(limit);
    session_.Execute();
    return values;
  }

  // The label names the channel, as U1 does channel 1, and a cycle of "0" queues the value once.
  // The value text is read with the separator set at the time of this call, so a test must change
  // that setting beforehand. A failed ASSERT leaves this helper only, not the calling test.
  void Schedule(const char* label, const char* start, const char* cycle,
                const char* value) {
    ASSERT_TRUE(session_.input_channels().AddEntry({label, start, cycle, value},
                                                   session_.settings().decimal_separator));
  }
};

// The step to counter 2 raises the flag, so 0.25 enters with the step to 3 and 0.5 with the step
// to 4. The 0.75 due at 4 waits behind 0.5 and enters at 5, and the self-synapse then holds it at
// 6. Three feeds and the end make four refreshes.
TEST_F(InputRunTest, ValuesEnterOneAtATimeOnceTheFlagIsUp) {
  Compile(kOneChannel);
  Schedule("U1", "1", "0", "0.25");
  Schedule("U1", "1", "0", "0.5");
  Schedule("U1", "4", "0", "0.75");
  // Queued at the start, but the flag is 0 until the first step.
  EXPECT_EQ(Run("VARCMn0:IN1", 6),
            (std::vector<extended>{0, 0, 0.25L, 0.5L, 0.75L, 0.75L}));
  // Every fed value refreshed the list, then the end did.
  EXPECT_EQ(std::count(recorder_.log.begin(), recorder_.log.end(), "refresh"), 4);
}

// The first run ends at counter 3 with 0.5 still queued. The next run adds 0.25 and 0.5 behind it,
// so 0.5, 0.25, 0.5 enter at counters 3, 4 and 5. Resetting the values lowers the flag again,
// hence the two leading zeros.
TEST_F(InputRunTest, LeftoverValuesAreFedFirstInTheNextRun) {
  Compile(kOneChannel);
  Schedule("U1", "1", "0", "0.25");
  Schedule("U1", "1", "0", "0.5");
  EXPECT_EQ(Run("VARCMn0:IN1", 3), (std::vector<extended>{0, 0, 0.25L}));
  EXPECT_EQ(session_.input_channels().ShowQueue(1), "<0.5>");
  EXPECT_EQ(Run("VARCMn0:IN1", 5),
            (std::vector<extended>{0, 0, 0.5L, 0.25L, 0.5L}));
  // A compile that reaches the header empties the queues.
  Run("VARCMn0:IN1", 2);
  EXPECT_EQ(session_.input_channels().ShowQueue(1), "<0.25;0.5>");
  Compile(kOneChannel);
  EXPECT_EQ(session_.input_channels().ShowQueue(1), "<empty queue>");
}

// Start 3 with cycle 2 is due at 3, 5 and 7, and start 4 with cycle 2 at 4 and 6. With the flag up
// and the queue empty, a value shows at the very counter it is scheduled for.
TEST_F(InputRunTest, ScheduledIterationsFollowTheCounter) {
  Compile(kOneChannel);
  Schedule("U1", "3", "2", "0.5");
  Schedule("U1", "4", "2", "0.25");
  EXPECT_EQ(Run("VARCMn0:IN1", 7),
            (std::vector<extended>{0, 0, 0.5L, 0.25L, 0.5L, 0.25L, 0.5L}));
}

// The net has the neurons for channel 4, with the flag up after a step, but the header announces
// one channel. The entry is due at 1, 2 and 3, so three values pile up and the neuron stays 0.
TEST_F(InputRunTest, MissingChannelsQueueButNeverFeed) {
  Compile(kOneChannel);
  Schedule("U4", "1", "1", "0.5");
  EXPECT_EQ(Run("VARCMn0:IN4", 3), (std::vector<extended>{0, 0, 0}));
  EXPECT_EQ(session_.input_channels().ShowQueue(4), "<0.5;0.5;0.5>");
}

// The comma is set before Schedule reads the text "0,25". Counter 3 is the first at which a value
// queued at the start can show, so a limit of 3 is enough.
TEST_F(InputRunTest, ValueTextsUseTheDecimalSeparatorSetting) {
  session_.settings().decimal_separator = ',';
  Compile(kOneChannel);
  Schedule("U1", "1", "0", "0,25");
  EXPECT_EQ(Run("VARCMn0:IN1", 3), (std::vector<extended>{0, 0, 0.25L}));
}

}  // namespace
}  // namespace veldor
