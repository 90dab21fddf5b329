#include "cli/command_activity.h"

#include <gtest/gtest.h>

#include <new>

namespace veldor {
namespace {

class SilentSink : public DiagnosticSink {
 public:
  void Report(const std::string&) override {}
  void Note(const std::string&) override {}
};

// A compile that makes |neurons| neurons and then finds no memory.
CompileFunction RunsOutAfter(int neurons) {
  return [neurons](const std::vector<std::string>&, const CompileOptions&, Net& net,
                   DiagnosticSink&) -> CompileOutcome {
    for (int i = 0; i < neurons; ++i) net.AddNeuron("N" + std::to_string(i), 0);
    throw std::bad_alloc();
  };
}

// The watch notes the net as it was when the memory ran out, although the
// session is gone by the time the message is made.
TEST(CommandActivityTest, AWatchNotesTheNetOfAFailedCompile) {
  Activity activity;
  try {
    Session session(RunsOutAfter(3));
    const SessionWatch watch(activity, session);
    activity.Begin(Activity::Phase::kCompiling);
    SilentSink sink;
    session.Compile({"x"}, sink);
    FAIL() << "the compile should have thrown";
  } catch (const std::bad_alloc&) {
  }
  EXPECT_EQ(activity.OutOfMemoryMessage(),
            "veldorc: out of memory while compiling (3 neurons so far)");
}

TEST(CommandActivityTest, AWatchLeftWithoutAnExceptionNotesNothing) {
  Activity activity;
  {
    Session session(RunsOutAfter(0));
    const SessionWatch watch(activity, session);
    activity.Note(7, 2);
  }
  activity.Begin(Activity::Phase::kRunning);
  EXPECT_EQ(activity.OutOfMemoryMessage(),
            "veldorc: out of memory while running (7 neurons, iteration 2)");
}

TEST(CommandActivityTest, EachPhaseSaysWhatItWasDoing) {
  using Phase = Activity::Phase;
  const struct {
    Phase phase;
    const char* doing;
  } cases[] = {
      {Phase::kStarting, "starting"},
      {Phase::kReading, "reading 'p.net'"},
      {Phase::kCompiling, "compiling (12 neurons so far)"},
      {Phase::kRunning, "running (12 neurons, iteration 5)"},
      {Phase::kCounting, "counting the costs (12 neurons)"},
      {Phase::kExporting, "writing the export (12 neurons)"},
      {Phase::kCalculating, "calculating"},
  };
  for (const auto& c : cases) {
    Activity activity;
    activity.Begin(c.phase, "p.net");
    activity.Note(12, 5);
    EXPECT_EQ(activity.OutOfMemoryMessage(), std::string("veldorc: out of memory while ") + c.doing);
  }
}

}  // namespace
}  // namespace veldor
