// CHOOSE and LOCK in whole programs: the draw's timing and its fairness
// under the random source, the lock ring's mutual exclusion, the names the
// ring leaves, and the compile's messages.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/codes.h"
#include "session/session.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

using Times = std::vector<int>;
using Firing = std::map<std::string, Times>;

// The session's part in a run, done by hand: GuessR holds |guess|(t) after
// iteration t (and at the start, t = 0). Gives the firing iterations of
// |steps| iterations, or of the iterations up to the end neuron's firing.
Firing RunWithGuesses(Net& net, int steps, const std::function<extended(int)>& guess) {
  Firing times;
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  net.SetValue("GuessR", guess(0));
  for (int t = 0; t <= steps; ++t) {
    if (t > 0) {
      net.NetStep();
      net.SetValue("GuessR", guess(t));
    }
    for (int i = 1; i <= net.neuron_count(); ++i) {
      const NeuronEntry e = net.NeuronAt(i);
      if (e.value == 1.0L) times[e.name].push_back(t);
    }
    if (net.GetValue("Mn0Out") == 1.0L) break;
  }
  return times;
}

// GuessB shows GuessR's draw two iterations later: this makes GuessB at
// iteration t equal to |bit|(t).
std::function<extended(int)> GuessBits(const std::function<bool(int)>& bit) {
  return [bit](int t) { return bit(t + 2) ? 0.75L : 0.25L; };
}

void Compile(const std::string& text, Net& net) {
  const Compiled compiled = CompileText(text, net);
  ASSERT_TRUE(compiled.outcome.accepted)
      << (compiled.messages.empty() ? "" : compiled.messages[0]) << "\n" << text;
}

// "CHOOSE SKIP; ... ENDCHOOSE;" with |n| SKIPs.
std::string ChooseOfSkips(int n) {
  std::string text = "CHOOSE ";
  for (int k = 0; k < n; ++k) text += "SKIP; ";
  return text + "ENDCHOOSE;";
}

// --- CHOOSE ------------------------------------------------------------------------

// With C In at t: dIn and the bits at t + 1, the entry at t + 2, the
// alternative's In at t + 3, and C Out one iteration after its Out. Here
// C In fires at 2, so the one bit of two alternatives is GuessB at 2.
TEST(ChoiceTest, TheDrawTakesThreeIterationsToTheAlternative) {
  const struct {
    int alternatives;
    bool bit;
    Firing expected;
  } cases[] = {
      {2, false,
       {{"CHO1In", {2}}, {"CHO1dIn", {3}}, {"CHO1IN1", {4}}, {"SKIP1In", {5}},
        {"SKIP1Out", {6}}, {"CHO1Out", {7}}, {"SEQ1Out", {8}}}},
      {2, true,
       {{"CHO1In", {2}}, {"CHO1dIn", {3}}, {"CHO1G_1", {3}}, {"CHO1IN2", {4}},
        {"SKIP2In", {5}}, {"SKIP2Out", {6}}, {"CHO1Out", {7}}, {"SEQ1Out", {8}}}},
      // One alternative draws no bit.
      {1, true,
       {{"CHO1In", {2}}, {"CHO1dIn", {3}}, {"CHO1IN1", {4}}, {"SKIP1In", {5}},
        {"SKIP1Out", {6}}, {"CHO1Out", {7}}, {"SEQ1Out", {8}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.alternatives << " alternatives, bit " << c.bit);
    Net net;
    Compile(Program("SEQ " + ChooseOfSkips(c.alternatives) + " ENDSEQ;"), net);
    Firing times = RunWithGuesses(net, 20, GuessBits([&](int) { return c.bit; }));
    for (const auto& [neuron, expected] : c.expected) EXPECT_EQ(times[neuron], expected) << neuron;
    for (const char* other : {"SKIP1In", "SKIP2In"}) {
      if (!c.expected.contains(other)) {
        EXPECT_EQ(times[other], Times{}) << other;
      }
    }
  }
}

// Five alternatives draw three bits, G_1 from GuessB two iterations before
// C In, G_3 from GuessB at C In. Every code 0..4 starts its alternative;
// codes 5..7 fire a spare entry, which starts the CHOOSE again for a fresh
// draw (here the code 1, the second alternative).
TEST(ChoiceTest, EveryCodeStartsItsAlternativeOrDrawsAgain) {
  Net net;
  // The leading SKIP lets GuessB carry a draw in every bit: C In fires at 4.
  Compile(Program("SEQ SKIP; " + ChooseOfSkips(5) + " ENDSEQ;"), net);
  for (int code = 0; code < 8; ++code) {
    SCOPED_TRACE(code);
    // Bits at 2, 3, 4 for the first draw; at 5, 6, 7 the code 1 for a second.
    const auto bit = [code](int t) {
      if (t >= 2 && t <= 4) return ((code >> (t - 2)) & 1) != 0;
      return t == 5;
    };
    Firing times = RunWithGuesses(net, 40, GuessBits(bit));
    const std::string entry = "CHO1IN" + std::to_string(code + 1);
    EXPECT_EQ(times[entry], Times{6});
    Times alternative_starts;
    for (int k = 1; k <= 5; ++k) {
      for (int t : times["SKIP" + std::to_string(k + 1) + "In"]) alternative_starts.push_back(t);
    }
    if (code < 5) {
      EXPECT_EQ(times["CHO1In"], Times{4});
      EXPECT_EQ(times["SKIP" + std::to_string(code + 2) + "In"], Times{7});
      EXPECT_EQ(alternative_starts, Times{7});
    } else {
      EXPECT_EQ(times["CHO1In"], (Times{4, 7}));
      EXPECT_EQ(times["CHO1IN2"], Times{9});
      EXPECT_EQ(times["SKIP3In"], Times{10});
      EXPECT_EQ(alternative_starts, Times{10});
    }
    EXPECT_EQ(times["CHO1Out"].size(), 1u);
    EXPECT_EQ(times["Mn0Out"].size(), 1u);
  }
}

// Over many runs with independent draws each alternative is taken about
// 1/n of the time, and a spare entry only ever leads to a fresh draw. The
// bound is five standard deviations of the count: it cannot fail by chance
// in practice, and the draws come from a fixed seed anyway.
TEST(ChoiceTest, EachAlternativeIsTakenWithEqualChance) {
  for (int n : {2, 3, 5}) {
    SCOPED_TRACE(n);
    Net net;
    Compile(Program("SEQ SKIP; " + ChooseOfSkips(n) + " ENDSEQ;"), net);
    std::mt19937 engine(20240 + n);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const int runs = 3000;
    std::vector<int> taken(n + 1, 0);
    int respins = 0;
    for (int run = 0; run < runs; ++run) {
      Firing times = RunWithGuesses(net, 400, [&](int) { return uniform(engine); });
      ASSERT_EQ(times["Mn0Out"].size(), 1u) << "run " << run;
      int started = 0;
      for (int k = 1; k <= n; ++k) {
        const std::size_t starts = times["SKIP" + std::to_string(k + 1) + "In"].size();
        taken[k] += static_cast<int>(starts);
        started += static_cast<int>(starts);
      }
      ASSERT_EQ(started, 1) << "run " << run;
      respins += static_cast<int>(times["CHO1In"].size()) - 1;
    }
    const double p = 1.0 / n;
    const double bound = 5 * std::sqrt(runs * p * (1 - p));
    for (int k = 1; k <= n; ++k) EXPECT_NEAR(taken[k], runs * p, bound) << "alternative " << k;
    // Two alternatives have no spare; the others' spares were drawn, and drew again.
    EXPECT_EQ(respins > 0, n != 2) << respins;
  }
}

// A STOP never finishes, so choosing it never finishes the CHOOSE.
TEST(ChoiceTest, AChosenStopNeverFinishes) {
  Net net;
  Compile(Program("SEQ CHOOSE SKIP; STOP; ENDCHOOSE; ENDSEQ;"), net);
  for (bool bit : {false, true}) {
    Firing times = RunWithGuesses(net, 100, GuessBits([&](int) { return bit; }));
    EXPECT_EQ(times["STOP1In"], bit ? Times{5} : Times{});
    EXPECT_EQ(times["Mn0Out"].size(), bit ? 0u : 1u);
  }
}

// Alternatives of every kind get entries: a SEQ, a nested CHOOSE, an
// assignment; empty statements are none. Through a session the run starts
// with the seed in GuessR and ends.
TEST(ChoiceTest, AnyStatementIsAnAlternativeAndTheSessionDraws) {
  Session session(&CompileProgram);
  CollectingSink sink;
  const std::string text = Program(
      "SEQ x := 0; CHOOSE ; SEQ x := 1; ENDSEQ; ; CHOOSE x := 2; x := 3; ENDCHOOSE; x := 4; "
      "ENDCHOOSE; ENDSEQ;",
      "p(0,0)", "VAR x : INTEGER;\n");
  ASSERT_TRUE(session.Compile(SplitLines(text), sink).accepted)
      << (sink.reports.empty() ? "" : sink.reports[0]);
  EXPECT_TRUE(session.uses_random());
  const Net& net = session.net();
  EXPECT_EQ(net.GetBias("CHO1IN3"), -1.0L);
  EXPECT_TRUE(net.NeuronExists("CHO1IN4"));  // the spare of three
  EXPECT_FALSE(net.NeuronExists("CHO1IN5"));
  EXPECT_TRUE(net.NeuronExists("CHO2IN2"));
  EXPECT_FALSE(net.NeuronExists("CHO2IN3"));
  std::set<extended> results;
  for (double seed = 0.05; seed < 1.0; seed += 0.1) {
    session.settings().seed = seed;
    ASSERT_EQ(session.Execute(), RunResult::kEndNeuronFired);
    results.insert(net.GetValue("VARIMn0:x"));
  }
  EXPECT_EQ(results, (std::set<extended>{CodeInt(1), CodeInt(2), CodeInt(3), CodeInt(4)}));
}

TEST(ChoiceTest, MessagesEndTheCompile) {
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {Program("SEQ CHOOSE ; ; ENDCHOOSE; ENDSEQ;"),
       "Warning at line 2: CHOOSE needs at least one statement that does something at or "
       "before `ENDCHOOSE'."},
      {Program("CHOOSE\n;\nENDCHOOSE;"),
       "Warning at line 4: CHOOSE needs at least one statement that does something at or "
       "before `ENDCHOOSE'."},
  };
  for (const auto& c : cases) {
    Net net;
    const Compiled compiled = CompileText(c.text, net);
    EXPECT_FALSE(compiled.outcome.accepted) << c.text;
    ASSERT_EQ(compiled.messages.size(), 1u) << c.text;
    EXPECT_EQ(compiled.messages[0], c.message);
  }
}

// --- LOCK --------------------------------------------------------------------------

// The start pulse puts the token into VARLm0 at 1; it goes round the ring of
// four neurons. The LOCK latches its In at 2, takes the token when it is in
// VARLm0 again (5), starts its body from dIn (6) and gives the token back
// into its own slot one iteration after its Out.
TEST(ChoiceTest, ALockWaitsForTheTokenAndGivesItBack) {
  Net net;
  Compile(Program("SEQ LOCK m; SKIP; ENDLOCK; ENDSEQ;"), net);
  Firing times = RunWithGuesses(net, 30, [](int) { return 0.0L; });
  EXPECT_EQ(times["LCK1In"], (Times{2, 3, 4, 5, 6}));
  EXPECT_EQ(times["LCK1dIn"], Times{6});
  EXPECT_EQ(times["SKIP1In"], Times{7});
  EXPECT_EQ(times["SKIP1Out"], Times{8});
  EXPECT_EQ(times["LCK1Out"], Times{9});
  EXPECT_EQ(times["SEQ1Out"], Times{10});
  EXPECT_EQ(times["VARLm0"], (Times{1, 5}));
  EXPECT_EQ(times["VARLm1"], (Times{3, 10}));  // held from 7 to 9
  EXPECT_EQ(times["VARLm1d"], (Times{4, 11}));
}

// A LOCK left from outside while it holds the token (here an ABORT^ from
// its body; an enclosing RESET or a handled exception alike) gives the
// token back, so the next LOCK on the name still gets it. Leaving itself,
// by ABORT or CONTINUE, it gives it back once, and the ring keeps one token.
TEST(ChoiceTest, ALockLeftByAResetGivesTheTokenBack) {
  const struct {
    const char* text;
    int tokens_after;  // iteration from which the ring is counted
  } cases[] = {
      {"SEQ SEQ LOCK m; SKIP; ABORT ^; ENDLOCK; ENDSEQ; LOCK m; SKIP; ENDLOCK; ENDSEQ;", 30},
      {"SEQ LOCK m; ABORT; ENDLOCK; LOCK m; SKIP; ENDLOCK; ENDSEQ;", 30},
      {"SEQ LOCK m; CONTINUE; ENDLOCK; LOCK m; SKIP; ENDLOCK; ENDSEQ;", 30},
  };
  for (const auto& c : cases) {
    Net net;
    Compile(Program(c.text), net);
    Firing times = RunWithGuesses(net, 80, [](int) { return 0.0L; });
    EXPECT_EQ(times["LCK2dIn"].size(), 1u) << c.text;
    EXPECT_FALSE(times["Mn0Out"].empty()) << c.text;
    // One token goes round the ring of six neurons: each fires every six.
    for (const char* slot : {"VARLm0", "VARLm1", "VARLm2"}) {
      std::vector<int> later;
      for (int t : times[slot]) {
        if (t >= c.tokens_after) later.push_back(t);
      }
      for (std::size_t k = 1; k < later.size(); ++k) {
        EXPECT_EQ(later[k] - later[k - 1], 6) << c.text << ": " << slot;
      }
    }
  }
}

// The counter neuron VARL<v> counts the LOCKs while the program is
// translated and is gone afterwards, also with the removal of unused
// neurons off; the ring stays.
TEST(ChoiceTest, TheRingStaysAndItsCounterGoes) {
  for (bool remove_unused : {true, false}) {
    SCOPED_TRACE(remove_unused);
    Net net;
    net.set_remove_unused(remove_unused);
    Compile(Program("SEQ LOCK m; SKIP; ENDLOCK; LOCK n; ; ENDLOCK; LOCK m; ; ENDLOCK; ENDSEQ;"),
            net);
    EXPECT_FALSE(net.NeuronExists("VARLm"));
    EXPECT_FALSE(net.NeuronExists("VARLn"));
    for (const char* ring : {"VARLm0", "VARLm0d", "VARLm1", "VARLm1d", "VARLm2", "VARLm2d",
                             "VARLn0", "VARLn0d", "VARLn1", "VARLn1d"}) {
      EXPECT_TRUE(net.NeuronExists(ring)) << ring;
    }
    EXPECT_FALSE(net.NeuronExists("VARLm3"));
    EXPECT_FALSE(net.NeuronExists("VARLn2"));
  }
}

// A compile that stops inside the blocks lists them as they stood: the
// open PAR's Wait and the open CHOOSE's dIn count what they have so far, a
// closed CHOOSE's entries have their draw's biases, a ring's counter shows
// its LOCKs and a function's its calls, and every ring is closed.
TEST(ChoiceTest, AStoppedCompileListsItsOpenCircuitsAsTheyStood) {
  Net net;
  const Compiled compiled = CompileText(
      Program("PAR r := f(); LOCK m; SKIP; ENDLOCK; CHOOSE SKIP; SKIP; ENDCHOOSE; "
              "CHOOSE LOCK m; SKIP; ENDLOCK; y := 1; ENDCHOOSE; ENDPAR;",
              "p(0,0)", "VAR r : INTEGER;\nFUNCTION f IS INTEGER SKIP;\n"),
      net);
  ASSERT_FALSE(compiled.outcome.accepted);
  EXPECT_EQ(net.GetBias("PAR1Wait"), -3.0L);  // four branches so far
  EXPECT_EQ(net.GetBias("CHO1dIn"), 0.0L);
  EXPECT_EQ(net.GetBias("CHO1IN2"), -1.0L);
  EXPECT_EQ(net.GetBias("CHO2dIn"), 2.0L);    // one alternative so far
  EXPECT_EQ(net.GetBias("VARLm"), 2.0L);
  EXPECT_EQ(net.GetBias("FI:f"), 1.0L);
  EXPECT_EQ(EquationOf(net, "VARLm0", {}),
            "VARLm0(i+1) = sigma( + 1.0 * Mn0In(i) + 1.0 * VARLm2d(i) )");
  EXPECT_EQ(EquationOf(net, "FI:f0", {}), "FI:f0(i+1) = sigma( + 1.0 * Mn0In(i) + 1.0 * FI:f1d(i) )");
}

// The iterations at which the body of LOCK |lock| holds the token: from its
// dIn's firing to its Out's.
std::vector<int> HeldAt(Firing& times, const std::string& lock) {
  std::vector<int> held;
  const Times& takes = times[lock + "dIn"];
  const Times& gives = times[lock + "Out"];
  for (std::size_t i = 0; i < takes.size() && i < gives.size(); ++i) {
    for (int t = takes[i]; t <= gives[i]; ++t) held.push_back(t);
  }
  return held;
}

// "SEQ LOCK <name>; x := x + 1; ENDLOCK; ... ENDSEQ;": |times| increments
// of the shared counter, each under the lock, one a line (a line is read
// up to its 255th character).
std::string LockedIncrements(const std::string& name, int times, const std::string& counter) {
  std::string text = "SEQ\n";
  for (int i = 0; i < times; ++i) {
    text += "LOCK " + name + "; " + counter + " := " + counter + " + 1; ENDLOCK;\n";
  }
  return text + "ENDSEQ;\n";
}

// "WHILE <i> < <times> DO SEQ LOCK m; x := x + 1; ENDLOCK; <i> := <i> + 1;
// ENDSEQ;": one LOCK statement taking the token again and again.
std::string LoopedIncrements(const std::string& index, int times) {
  return "WHILE " + index + " < " + std::to_string(times) + " DO\nSEQ\n" +
         "LOCK m; x := x + 1; ENDLOCK;\n" + index + " := " + index + " + 1;\nENDSEQ;\n";
}

// Two branches increment one counter, each increment under the same lock:
// no two bodies ever hold the token at once, and no increment is lost
// (without the locks the two writes of one iteration add up their codes).
// The LOCKs are many statements taken once each, or one statement per
// branch taken again in a loop.
TEST(ChoiceTest, LocksOnOneNameExcludeEachOther) {
  const struct {
    std::string branches;
    int locks;
    std::size_t takes_each;
  } cases[] = {
      {LockedIncrements("m", 6, "x") + LockedIncrements("m", 6, "x"), 12, 1},
      {LoopedIncrements("i", 20) + LoopedIncrements("j", 20), 2, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.branches);
    Net net;
    Compile(Program("SEQ\nx := 0; i := 0; j := 0;\nPAR\n" + c.branches + "ENDPAR;\nENDSEQ;",
                    "p(0,0)", "VAR x, i, j : INTEGER;\n"),
            net);
    Firing times = RunWithGuesses(net, 5000, [](int) { return 0.0L; });
    ASSERT_EQ(times["Mn0Out"].size(), 1u);
    std::map<int, std::vector<std::string>> holders;
    for (int k = 1; k <= c.locks; ++k) {
      const std::string lock = "LCK" + std::to_string(k);
      EXPECT_EQ(times[lock + "dIn"].size(), c.takes_each) << lock;
      for (int t : HeldAt(times, lock)) holders[t].push_back(lock);
    }
    for (const auto& [t, locks] : holders) EXPECT_EQ(locks.size(), 1u) << "iteration " << t;
    EXPECT_EQ(net.GetValue("VARIMn0:x"), CodeInt(c.locks * static_cast<int>(c.takes_each)));
  }
}

// LOCKs on different names have rings of their own: two branches each
// holding a lock of their own run their bodies at the same time.
TEST(ChoiceTest, LocksOnDifferentNamesDoNotInteract) {
  Net net;
  const std::string body = "SEQ SKIP; SKIP; SKIP; SKIP; ENDSEQ;";
  Compile(Program("PAR LOCK a; " + body + " ENDLOCK; LOCK b; " + body + " ENDLOCK; ENDPAR;"),
          net);
  Firing times = RunWithGuesses(net, 100, [](int) { return 0.0L; });
  ASSERT_EQ(times["Mn0Out"].size(), 1u);
  // Both latch at 2 and take their own ring's token when it comes by S0 at 5.
  EXPECT_EQ(times["LCK1dIn"], Times{6});
  EXPECT_EQ(times["LCK2dIn"], Times{6});
  EXPECT_EQ(HeldAt(times, "LCK1"), HeldAt(times, "LCK2"));
  EXPECT_EQ(times["VARLa0"], times["VARLb0"]);
}

// A ring's neurons are named by its counter and a number, and cut to 24
// characters. A lock whose ring would take another ring's neurons, or
// merge its own, would lose its token or multiply it: the compile refuses
// it. Names that stay apart still compile and run to the end.
TEST(ChoiceTest, LockNamesWhoseRingsWouldMergeAreRefused) {
  const std::string two_locks = "PAR LOCK %1; SKIP; ENDLOCK; LOCK %2; SKIP; ENDLOCK; ENDPAR;";
  const auto locks = [&](const std::string& first, const std::string& second) {
    std::string text = two_locks;
    text.replace(text.find("%1"), 2, first);
    text.replace(text.find("%2"), 2, second);
    return Program(text);
  };
  std::string tenth = "SEQ\n";
  for (int i = 0; i < 10; ++i) tenth += "LOCK abcdefghijklmnopqr; SKIP; ENDLOCK;\n";
  tenth += "ENDSEQ;";
  const struct {
    std::string text;
    const char* message;  // "" when the program compiles
  } cases[] = {
      // Slot 1 of m is VARLm1, the counter of m1; and the other way round.
      {locks("m", "m1"),
       "Warning at line 2: Name of LOCK m1 clashes with the ring of another LOCK: rename one "
       "of them at or before `;'."},
      {locks("m1", "m"),
       "Warning at line 2: Name of LOCK m clashes with the ring of another LOCK: rename one "
       "of them at or before `;'."},
      // m has no slot 2 when m2 comes.
      {locks("m", "m2"), ""},
      // VARL and 20 characters are 24: every slot would be the counter.
      {Program("LOCK abcdefghijklmnopqrst; SKIP; ENDLOCK;"),
       "Warning at line 2: Name of LOCK abcdefghijklmnopqrst too long: its ring's neurons' "
       "names agree in their first 24 characters at or before `;'."},
      {Program("LOCK abcdefghijklmnopqr; SKIP; ENDLOCK;"), ""},
      // The tenth slot's delay of an 18-character name is cut to the slot.
      {Program(tenth),
       "Warning at line 12: Name of LOCK abcdefghijklmnopqr too long: its ring's neurons' "
       "names agree in their first 24 characters at or before `;'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Net net;
    const Compiled compiled = CompileText(c.text, net);
    if (*c.message == '\0') {
      ASSERT_TRUE(compiled.outcome.accepted) << compiled.messages[0];
      EXPECT_EQ(RunWithGuesses(net, 100, [](int) { return 0.0L; })["Mn0Out"].size(), 1u);
    } else {
      ASSERT_EQ(compiled.messages.size(), 1u);
      EXPECT_EQ(compiled.messages[0], c.message);
    }
  }
}

// Only a CHOOSE reads the random source.
TEST(ChoiceTest, OnlyAChooseUsesRandomValues) {
  Net net;
  EXPECT_FALSE(CompileText(Program("LOCK m; SKIP; ENDLOCK;"), net).outcome.uses_random);
  EXPECT_FALSE(net.NeuronExists("GuessR"));
  EXPECT_TRUE(CompileText(Program("CHOOSE SKIP; ENDCHOOSE;"), net).outcome.uses_random);
  EXPECT_TRUE(net.NeuronExists("GuessR"));
}

}  // namespace
}  // namespace veldor
