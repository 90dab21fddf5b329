// The statement tracker over the real compiler: starts, ends and cuts at
// the iterations the blocks' neurons fire, waits, breakpoints, the profile,
// and the running set against a full scan of every neuron.
#include "session/statement_tracker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/net_view.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "naming/roles.h"
#include "session/session.h"

namespace veldor {
namespace {

void Compile(Session& session, const std::string& text) {
  CollectingSink sink;
  ASSERT_TRUE(session.Compile(SplitLines(text), sink).accepted) << text;
}

std::string EventText(const StatementTracker& tracker, const StatementEvent& event) {
  const Statement& s = tracker.statements()[event.statement];
  const char* what = event.kind == StatementEventKind::kStarted ? "start"
                     : event.kind == StatementEventKind::kEnded ? "end"
                                                                : "cut";
  return std::to_string(event.iteration) + " " + what + " " + s.block;
}

// Every event of a run of |text| up to |limit| iterations, in order.
std::vector<std::string> EventsOf(const std::string& text, int limit,
                                  StepperKind stepper = StepperKind::kActive) {
  Session session;
  Compile(session, text);
  session.EnableStatementTracking(true);
  session.net().set_stepper(stepper);
  session.set_max_iteration(limit);
  std::vector<std::string> events;
  auto take = [&] {
    for (const StatementEvent& e : session.statement_tracker()->events()) {
      events.push_back(EventText(*session.statement_tracker(), e));
    }
  };
  session.Step();  // prepares the run: iteration 1
  take();
  while (session.Step() == RunResult::kPaused) take();
  return events;
}

std::string Program(const std::string& body) {
  return "VELDOR p(0,0) IS\n" + body + "\nENDDEF.\n";
}

// The start pulse is set in iteration 1; the block timings are those of
// the circuits: a SKIP's Out one iteration after its In, a SEQ's first
// statement one after the SEQ's In, a PAR's Out five after its In, a
// RETRY's scope restarted four iterations after its last start.
TEST(StatementTrackerTest, StartsEndsAndCutsAtTheFiringIterations) {
  const struct {
    const char* body;
    int limit;
    std::vector<std::string> events;
  } kCases[] = {
      {"SEQ SKIP; SKIP; ENDSEQ;", 20,
       {"2 start SEQ1", "3 start SKIP1", "4 end SKIP1", "5 start SKIP2", "6 end SKIP2",
        "7 end SEQ1"}},
      {"PAR SKIP; SKIP; ENDPAR;", 20,
       {"2 start PAR1", "3 start SKIP1", "3 start SKIP2", "4 end SKIP1", "4 end SKIP2",
        "7 end PAR1"}},
      // Only the branch taken starts.
      {"IF TRUE THEN SKIP ELSE SKIP;", 20,
       {"2 start IF1", "7 start SKIP1", "8 end SKIP1", "9 end IF1"}},
      // Every restart counts; the RETRY itself is cut by its scope's reset.
      {"SEQ RETRY; ENDSEQ;", 14,
       {"2 start SEQ1", "3 start RTRY1", "5 cut RTRY1", "6 start SEQ1", "7 start RTRY1",
        "9 cut RTRY1", "10 start SEQ1", "11 start RTRY1", "13 cut RTRY1", "14 start SEQ1"}},
      // The ABORT of the outer SEQ cuts the inner one, whose SKIP never
      // starts; the outer SEQ ends through its abort.
      {"SEQ SEQ ABORT^; SKIP; ENDSEQ; SKIP; ENDSEQ;", 20,
       {"2 start SEQ1", "3 start SEQ2", "4 start ABRT1", "6 cut SEQ2", "6 cut ABRT1",
        "7 end SEQ1"}},
  };
  for (const auto& c : kCases) {
    for (const StepperKind stepper : {StepperKind::kDense, StepperKind::kActive, StepperKind::kAuto}) {
      EXPECT_EQ(EventsOf(Program(c.body), c.limit, stepper), c.events)
          << c.body << " stepper " << static_cast<int>(stepper);
    }
  }
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const LineProfile* ProfileOf(const std::vector<LineProfile>& profile, int line) {
  for (const LineProfile& entry : profile) {
    if (entry.line == line) return &entry;
  }
  return nullptr;
}

// sum_to_n: the WHILE (line 15) is started again after every round, so it
// starts eleven times; its body (the SEQ of line 16 with its two
// assignments) runs ten times.
TEST(StatementTrackerTest, AWhileBodyStartsOncePerRound) {
  Session session;
  Compile(session, ReadFile(std::filesystem::path(VELDOR_EXAMPLES_DIR) / "sum_to_n.net"));
  session.EnableStatementTracking(true);
  session.statement_tracker()->set_profiling(true);
  ASSERT_EQ(session.Execute(), RunResult::kEndNeuronFired);
  const std::vector<LineProfile> profile = session.statement_tracker()->Profile();
  ASSERT_NE(ProfileOf(profile, 16), nullptr);
  EXPECT_EQ(ProfileOf(profile, 15)->starts, 11);
  EXPECT_EQ(ProfileOf(profile, 16)->starts, 10);
  EXPECT_EQ(ProfileOf(profile, 17)->starts, 10);
  EXPECT_EQ(ProfileOf(profile, 18)->starts, 10);
  // The whole program runs from iteration 2 to the SEQ's end, one
  // iteration before the end neuron.
  EXPECT_EQ(ProfileOf(profile, 12)->first_start, 2);
  EXPECT_EQ(ProfileOf(profile, 12)->last_end, session.iteration() - 1);
  EXPECT_EQ(ProfileOf(profile, 12)->running_iterations, session.iteration() - 3);
  EXPECT_TRUE(session.statement_tracker()->Running().empty());
}

// The running set by a plain scan: every neuron named as a statement's In,
// Out or a cutting Reset, compared with the last iteration's values.
class ScanReference {
 public:
  ScanReference(const Net& net, const StatementTracker& tracker) : view_(net) {
    for (StatementIndex s = 0; s < static_cast<int>(tracker.statements().size()); ++s) {
      const std::string& block = tracker.statements()[s].block;
      in_.push_back(view_.Find(In(block)));
      out_.push_back(view_.Find(Out(block)));
      by_slot_[view_.Find(In(block))].push_back(s);
    }
    // The Reset of a scope cuts every statement that it inhibits.
    for (const NetView::Id id : view_.order()) {
      const std::string_view name = view_.name(id);
      if (name.size() < 5 || name.substr(name.size() - 5) != "Reset") continue;
      const std::string_view prefix = name.substr(0, name.size() - 5);
      for (const auto& synapse : view_.out(id)) {
        if (synapse.weight >= 0) continue;
        for (StatementIndex s = 0; s < static_cast<int>(tracker.statements().size()); ++s) {
          const std::string& block = tracker.statements()[s].block;
          const std::string_view target = view_.name(synapse.target);
          if (block != prefix && target.substr(0, block.size()) == block &&
              ConstructBlock(target) == block) {
            cuts_[id].insert(s);
          }
        }
      }
    }
    previous_.assign(view_.slot_count(), false);
    since_.assign(tracker.statements().size(), 0);
  }

  // The block a neuron of a statement belongs to: its name up to the role.
  static std::string ConstructBlock(std::string_view name);

  void Iteration(int t) {
    std::vector<bool> now(view_.slot_count(), false);
    for (const NetView::Id id : view_.order()) now[id] = view_.value(id) >= 1.0L;
    auto rose = [&](NetView::Id id) { return id != NetView::kNone && now[id] && !previous_[id]; };
    for (std::size_t s = 0; s < since_.size(); ++s) {
      if (rose(out_[s])) since_[s] = 0;
    }
    for (std::size_t s = 0; s < since_.size(); ++s) {
      if (rose(in_[s])) since_[s] = t;
    }
    for (const auto& [reset, statements] : cuts_) {
      if (!rose(reset)) continue;
      for (const StatementIndex s : statements) since_[s] = 0;
    }
    previous_ = now;
  }

  std::vector<RunningStatement> Running() const {
    std::vector<RunningStatement> running;
    for (std::size_t s = 0; s < since_.size(); ++s) {
      if (since_[s] != 0) running.push_back({static_cast<int>(s), since_[s]});
    }
    return running;
  }

 private:
  NetView view_;
  std::vector<NetView::Id> in_, out_;
  std::map<NetView::Id, std::vector<StatementIndex>> by_slot_;
  std::map<NetView::Id, std::set<StatementIndex>> cuts_;
  std::vector<bool> previous_;
  std::vector<int> since_;
};

std::string ScanReference::ConstructBlock(std::string_view name) {
  // A prefix is letters (or a function key up to its name) and a number;
  // the role follows.
  std::size_t i = 0;
  while (i < name.size() && !std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
  return std::string(name.substr(0, i));
}

std::vector<RunningStatement> Sorted(std::vector<RunningStatement> running) {
  std::sort(running.begin(), running.end(),
            [](const RunningStatement& a, const RunningStatement& b) { return a.statement < b.statement; });
  return running;
}

void ExpectRunningSetsAgree(const std::string& text, int limit, StepperKind stepper,
                            const std::string& what) {
  Session session;
  Compile(session, text);
  session.EnableStatementTracking(true);
  session.net().set_stepper(stepper);
  session.set_max_iteration(limit);
  session.Step();
  ScanReference reference(session.net(), *session.statement_tracker());
  reference.Iteration(1);
  do {
    reference.Iteration(session.iteration());
    ASSERT_EQ(Sorted(session.statement_tracker()->Running()), Sorted(reference.Running()))
        << what << " at iteration " << session.iteration();
  } while (session.Step() == RunResult::kPaused);
}

TEST(StatementTrackerTest, TheRunningSetEqualsAFullScanOnEveryExample) {
  for (const auto& entry : std::filesystem::directory_iterator(VELDOR_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".net") continue;
    for (const StepperKind stepper : {StepperKind::kActive, StepperKind::kDense}) {
      ExpectRunningSetsAgree(ReadFile(entry.path()), 600, stepper, entry.path().filename().string());
    }
  }
}

// Generated programs: nested SEQ and PAR blocks, some left by ABORT.
TEST(StatementTrackerTest, TheRunningSetEqualsAFullScanOnGeneratedPrograms) {
  std::uint32_t state = 12345;
  auto next = [&](std::uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  std::function<std::string(int)> process = [&](int depth) -> std::string {
    switch (depth > 3 ? 0 : next(4)) {
      case 0: return "SKIP";
      case 1: return "SEQ " + process(depth + 1) + "; " + process(depth + 1) + "; ENDSEQ";
      case 2: return "PAR " + process(depth + 1) + "; " + process(depth + 1) + "; ENDPAR";
      default: return "SEQ " + process(depth + 1) + "; ABORT; ENDSEQ";
    }
  };
  for (int i = 0; i < 30; ++i) {
    // One process per line: a line holds at most 255 characters.
    const std::string text = Program("SEQ\n" + process(1) + ";\n" + process(1) + ";\nENDSEQ;");
    ExpectRunningSetsAgree(text, 200, StepperKind::kActive, text);
  }
}

std::vector<std::string> WhyAfter(const std::string& text, int limit) {
  Session session;
  Compile(session, text);
  session.EnableStatementTracking(true);
  session.set_max_iteration(limit);
  EXPECT_EQ(session.Execute(), RunResult::kLimitReached);
  return session.statement_tracker()->WhyLines();
}

// What a program that never ends waits for, innermost first.
TEST(StatementTrackerTest, RunningStatementsSayWhatTheyWaitFor) {
  const struct {
    const char* what;
    const char* text;
    int limit;
    std::vector<std::string> why;
  } kCases[] = {
      {"a RECEIVE nothing feeds",
       "VELDOR r(0,0) IS\nVAR\n  c : CHANNEL;\n  x : INTEGER;\nSEQ\n  RECEIVE x FROM c;\n"
       "ENDSEQ;\nENDDEF.\n",
       100,
       {"line 6: RECEIVE on c (empty) since iteration 3", "line 5: SEQ since iteration 2"}},
      // Each branch holds the lock the other one waits for.
      {"two LOCKs taken in opposite orders",
       "VELDOR l(0,0) IS\nSEQ\n  PAR\n    LOCK a;\n      LOCK b;\n        SKIP;\n      ENDLOCK;\n"
       "    ENDLOCK;\n    LOCK b;\n      LOCK a;\n        SKIP;\n      ENDLOCK;\n    ENDLOCK;\n"
       "  ENDPAR;\nENDSEQ;\nENDDEF.\n",
       100,
       {"line 5: LOCK b held by line 9 since iteration 10",
        "line 10: LOCK a held by line 4 since iteration 6", "line 9: LOCK b since iteration 4",
        "line 4: LOCK a since iteration 4",
        "line 3: PAR waiting for the branches at lines 4, 9 since iteration 3",
        "line 2: SEQ since iteration 2"}},
      // The guard's process never ends, so the guard never opens.
      {"a WAIT on a guard nobody opens",
       "VELDOR g(0,0) IS\nVAR\n  g : GUARD;\nSEQ\n  GUARD STOP; WITH g;\n  START g;\n  WAIT g;\n"
       "ENDSEQ;\nENDDEF.\n",
       100,
       {"line 5: STOP since iteration 8", "line 7: WAIT on g (closed) since iteration 7",
        "line 4: SEQ since iteration 2"}},
      // The inner call waits for the token its own caller holds.
      {"a recursive call waiting on its own ring",
       "VELDOR r(0,0) IS\nVAR n : INTEGER;\nFUNCTION down(k : INTEGER) IS NIL\nSEQ\n  down(k);\n"
       "ENDSEQ;\nSEQ\n  down(n);\nENDSEQ;\nENDDEF.\n",
       100,
       {"line 5: call of down waiting its turn, down busy with line 8 since iteration 9",
        "line 4: SEQ since iteration 8", "line 3: function down since iteration 7",
        "line 8: call of down since iteration 3", "line 7: SEQ since iteration 2"}},
      // TRY(500) started at iteration 3 gives up at 506 (its Out), so at 100
      // it has 406 iterations to go.
      {"a watchdog TRY still counting",
       "VELDOR t(0,0) IS\nCONST patience = 500;\nSEQ\n  TRY(patience) STOP;\nENDSEQ;\nENDDEF.\n",
       100,
       {"line 4: STOP since iteration 6", "line 4: TRY with 406 iterations left since iteration 3",
        "line 3: SEQ since iteration 2"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(WhyAfter(c.text, c.limit), c.why) << c.what;
}

// A DELAY counts down to the start of its process: DELAY(20) started at
// iteration 3 starts its SKIP at 23.
TEST(StatementTrackerTest, ATimerCountsTheIterationsToItsProcess) {
  Session session;
  Compile(session, Program("CONST t = 20;\nSEQ\n  DELAY(t) SKIP;\nENDSEQ;"));
  session.EnableStatementTracking(true);
  for (const int at : {4, 10, 22}) {
    session.set_max_iteration(at);
    ASSERT_EQ(session.Execute(), RunResult::kLimitReached);
    const StatementTracker& tracker = *session.statement_tracker();
    StatementIndex delay = kNoStatement;
    for (const StatementIndex s : tracker.StatementsOnLine(4)) {
      if (tracker.statements()[s].kind == "DELAY") delay = s;
    }
    const WaitReason wait = tracker.WaitOf(delay);
    EXPECT_EQ(wait.kind, WaitKind::kTimer);
    EXPECT_EQ(wait.iterations_left, 23 - at) << at;
  }
}

// A break line stops the run in the iteration the line's statement starts,
// also after a long quiet stretch waiting for input, with every stepper.
TEST(StatementTrackerTest, ABreakLineStopsWhereItsStatementStarts) {
  const std::string text =
      "VELDOR b(1,0) IS\nVAR n : INTEGER;\nSEQ\n  RECEIVE n FROM IN1;\n  n := n + n;\n"
      "ENDSEQ;\nENDDEF.\n";
  // Where the assignment's In fires, read from the net itself.
  int fires_at = 0;
  {
    Session session;
    Compile(session, text);
    session.input_channels().AddEntry({"U1", "5000", "0", "int:4"}, '.');
    SessionObservers observers;
    observers.iteration_reached = [&](int counter) {
      if (fires_at == 0 && session.net().GetValue("ATR1In") == 1.0L) fires_at = counter;
    };
    session.set_observers(observers);
    ASSERT_EQ(session.Execute(), RunResult::kEndNeuronFired);
    ASSERT_GT(fires_at, 5000);
  }
  for (const StepperKind stepper : {StepperKind::kDense, StepperKind::kActive, StepperKind::kAuto}) {
    for (const int batch : {1, 7}) {
      Session session;
      Compile(session, text);
      session.net().set_stepper(stepper);
      session.set_iteration_step(batch);
      session.input_channels().AddEntry({"U1", "5000", "0", "int:4"}, '.');
      session.SetBreakLine(5, true);
      EXPECT_EQ(session.Execute(), RunResult::kBreakpoint);
      EXPECT_EQ(session.iteration(), fires_at) << static_cast<int>(stepper) << " batch " << batch;
      EXPECT_EQ(session.breakpoint_line(), 5);
      // Continue goes on to the end.
      EXPECT_EQ(session.Continue(), RunResult::kEndNeuronFired);
    }
  }
}

// Step statement stops at every start and end: the SEQ of two SKIPs gives
// one stop per event of its run.
TEST(StatementTrackerTest, StepStatementStopsAtEveryStartAndEnd) {
  Session session;
  Compile(session, Program("SEQ SKIP; SKIP; ENDSEQ;"));
  std::vector<int> stops;
  RunResult result;
  while ((result = session.StepStatement()) == RunResult::kStatementStep) {
    stops.push_back(session.iteration());
  }
  EXPECT_EQ(result, RunResult::kEndNeuronFired);
  EXPECT_EQ(stops, (std::vector<int>{2, 3, 4, 5, 6, 7}));
}

std::vector<LineProfile> ProfileOfExample(const std::string& name) {
  Session session;
  Compile(session, ReadFile(std::filesystem::path(VELDOR_EXAMPLES_DIR) / name));
  session.EnableStatementTracking(true);
  session.statement_tracker()->set_profiling(true);
  EXPECT_EQ(session.Execute(), RunResult::kEndNeuronFired);
  return session.statement_tracker()->Profile();
}

// sum_to_n by hand: "sum := 0" runs from its In at 3 to its Out at 6 (In,
// the literal's In and Out, Out); "i := 0" follows at 7..10; the WHILE
// starts at 11. Each round the body SEQ runs 16 iterations: its In, 5 for
// "i := SUCC(i)" (In, SUCC's In, the read's In and Out, SUCC's Out and
// Out), one between, 8 for "sum := sum + i", its Out; ten rounds.
TEST(StatementProfileTest, SumToNByHand) {
  const std::vector<LineProfile> profile = ProfileOfExample("sum_to_n.net");
  const struct {
    int line;
    std::int64_t starts, running;
    int first, last;
  } kLines[] = {
      {12, 1, 289, 2, 291}, {13, 1, 3, 3, 6},      {14, 1, 3, 7, 10},
      {16, 10, 160, 21, 280}, {17, 10, 50, 22, 270}, {18, 10, 80, 28, 279},
  };
  for (const auto& l : kLines) {
    const LineProfile* p = ProfileOf(profile, l.line);
    ASSERT_NE(p, nullptr) << l.line;
    EXPECT_EQ(p->starts, l.starts) << l.line;
    EXPECT_EQ(p->running_iterations, l.running) << l.line;
    EXPECT_EQ(p->first_start, l.first) << l.line;
    EXPECT_EQ(p->last_end, l.last) << l.line;
  }
}

// producer_consumer by hand: every statement runs once (26 of them: the
// SEQ, two assignments, the PAR, two branch SEQs, four assignments and
// SENDs, four RECEIVEs with two assignments each); the PAR starts after the
// two assignments (3..6, 7..10) at 11 and its branches at 12; the program's
// SEQ ends at 96, one iteration before the end neuron.
TEST(StatementProfileTest, ProducerConsumerByHand) {
  const std::vector<LineProfile> profile = ProfileOfExample("producer_consumer.net");
  std::int64_t starts = 0;
  for (const LineProfile& p : profile) starts += p.starts;
  EXPECT_EQ(starts, 26);
  EXPECT_EQ(ProfileOf(profile, 22)->first_start, 11);
  EXPECT_EQ(ProfileOf(profile, 23)->first_start, 12);
  EXPECT_EQ(ProfileOf(profile, 29)->first_start, 12);
  EXPECT_EQ(ProfileOf(profile, 24)->starts, 2);
  EXPECT_EQ(ProfileOf(profile, 30)->starts, 3);
  EXPECT_EQ(ProfileOf(profile, 19)->last_end, 96);
  EXPECT_EQ(ProfileOf(profile, 19)->running_iterations, 94);
}

}  // namespace
}  // namespace veldor
