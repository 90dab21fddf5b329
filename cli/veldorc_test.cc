#include "cli/veldorc.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "session/scripted_compiler.h"

namespace veldor {
namespace {

using Args = std::vector<std::string>;

// The line break that ends the text adds no empty line after it, and an empty text gives no lines
// at all.
std::vector<std::string> SplitAtNewlines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class VeldorcTest : public ::testing::Test {
 protected:
  // Writes |script| (one instruction per line, see scripted_compiler.h) to
  // a file in the test's directory and returns its path.
  std::string Program(const std::string& name, const std::vector<std::string>& script) {
    // CTest runs the tests of this file side by side; a file of each
    // test's own keeps one from reading what another is writing.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // A test that calls Program twice with one name overwrites its own file, so loops can reuse a
    // name as long as each run comes before the next write.
    const std::string path = ::testing::TempDir() + test->test_suite_name() + "." +
                             test->name() + "." + name;
    // The stream closes when the function returns, so the script is on disk before the caller
    // passes the path to Run.
    std::ofstream file(path);
    for (const std::string& line : script) file << line << '\n';
    return path;
  }

  // Goes through RunVeldorc with the scripted compiler; the two streams stay apart, so a result
  // printed among the messages, or the reverse, fails a test.
  Outcome Run(const Args& args) {
    std::ostringstream out, err;
    const CliEnvironment env{&CompileScript, &SplitAtNewlines};
    const int status = RunVeldorc(args, env, out, err);
    return {status, out.str(), err.str()};
  }

  // A file that can't be opened gives an empty string, so a missing trace shows up as a mismatch
  // with the expected text.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// A pulse passes along Mn0In, A, Mn0Out at iterations 1, 2 and 3, and the run ends when Mn0Out
// fires. Each "line" entry sets the source line of the neurons after it, which --lines prints.
const std::vector<std::string> kChain = {
    "header 0",        "line 1",           "neuron Mn0In 0",     "line 2",
    "neuron A 0",      "neuron Mn0Out 0",  "synapse Mn0In A 1",  "synapse A Mn0Out 1",
};

TEST_F(VeldorcTest, EquationsPrintsTheListingAndTheResult) {
  const std::string path = Program("chain.net", kChain);
  const Outcome o = Run({"equations", path});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "Mn0In(i+1) = sigma( )\n"
            "A(i+1) = sigma( + 1.0 * Mn0In(i) )\n"
            "Mn0Out(i+1) = sigma( + 1.0 * A(i) )\n");
  EXPECT_EQ(o.err, "OK : 3 Neurons and 2 Synapses\n");

  EXPECT_EQ(Run({"equations", "--lines", path}).out,
            "Mn0In(i+1) = sigma( )  // line 1, Mn0 program\n"
            "A(i+1) = sigma( + 1.0 * Mn0In(i) )  // line 2\n"  // no generator's name
            "Mn0Out(i+1) = sigma( + 1.0 * A(i) )  // line 2, Mn0 program\n");
}

// Idle has bias 0 and no synapses, so it is dropped unless --keep-unused is given, while the
// equally bare Mn3In stays. The comma reaches the listing only when --no-force-points joins
// --decimal-comma.
TEST_F(VeldorcTest, EquationsFollowTheCompileOptions) {
  const std::string path = Program("options.net", {"header 0", "neuron Mn3In 0",
                                                   "neuron Idle 0", "neuron B -0.25",
                                                   "note scanner note"});
  struct Case {
    Args options;
    std::string out;
    const char* result;
  } cases[] = {
      {{}, "Mn3In(i+1) = sigma( )\nB(i+1) = sigma( - 0.25 )\n",
       "OK : 2 Neurons and 0 Synapses"},
      {{"--keep-unused"},
       "Mn3In(i+1) = sigma( )\nIdle(i+1) = sigma( )\nB(i+1) = sigma( - 0.25 )\n",
       "OK : 3 Neurons and 0 Synapses"},
      {{"--decimal-comma"}, "Mn3In(i+1) = sigma( )\nB(i+1) = sigma( - 0.25 )\n",
       "OK : 2 Neurons and 0 Synapses"},
      {{"--decimal-comma", "--no-force-points"},
       "Mn3In(i+1) = sigma( )\nB(i+1) = sigma( - 0,25 )\n",
       "OK : 2 Neurons and 0 Synapses"},
  };
  for (const Case& c : cases) {
    Args args = {"equations", path};
    // Options go after the path here, while the --lines check above puts its option before it;
    // both orders have to work.
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, c.out);
    // The compiler's note comes before the result line.
    EXPECT_EQ(o.err, "scanner note\n" + std::string(c.result) + "\n");
  }
}

// The report's text says "Warning", yet the compile counts as failed. The equations command still
// lists the neurons built so far; run prints nothing on stdout, not even a trace header, and both
// give the same messages.
TEST_F(VeldorcTest, AFailedCompileShowsItsMessagesAndWhatWasBuilt) {
  const std::string path = Program(
      "bad.net", {"header 0", "neuron Mn0In 0",
                  "report Warning at line 3: unknown name at or before `y'."});
  const Outcome eq = Run({"equations", path});
  EXPECT_EQ(eq.status, 1);
  EXPECT_EQ(eq.out, "Mn0In(i+1) = sigma( )\n");
  EXPECT_EQ(eq.err, "Warning at line 3: unknown name at or before `y'.\nParsing Error!!!\n");

  const Outcome run = Run({"run", path, "--trace", "-"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, eq.err);
}

TEST_F(VeldorcTest, FileAndUsageErrors) {
  struct Case {
    Args args;
    std::string err;
  } cases[] = {
      {{"equations", "/nonexistent/x.net"},
       "veldorc: cannot read '/nonexistent/x.net': No such file or directory\n"},
      {{"run", ::testing::TempDir()},
       "veldorc: cannot read '" + ::testing::TempDir() + "': Is a directory\n"},
      {{"run", Program("ok.net", kChain), "--trace", "/nonexistent/t.csv"},
       "veldorc: cannot write '/nonexistent/t.csv': No such file or directory\n"},
      {{"run", "x.net", "--batch", "0"},
       "veldorc: --batch: '0' is below 1\nTry 'veldorc run --help'.\n"},
      {{}, "veldorc: missing command (equations, run, cost, export, calc, profile or interpret)\nTry 'veldorc --help'.\n"},
      {{"equations", "/dev/zero"},
       "veldorc: cannot read '/dev/zero': file too large (limit is 32 MiB)\n"},
      {{"run", "--trace", ::testing::TempDir(), Program("ok.net", kChain)},
       "veldorc: cannot write '" + ::testing::TempDir() + "': Is a directory\n"},
  };
  for (const Case& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
  }
}

TEST_F(VeldorcTest, HelpGoesToStdout) {
  const Outcome o = Run({"run", "--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, HelpText("run"));
  EXPECT_EQ(o.err, "");
}

// Without --watch the columns are the neurons in the order they were created. With "-" the trace
// shares stdout with the final values and comes first.
TEST_F(VeldorcTest, RunTracesEveryNeuronAndReportsTheEnd) {
  const Outcome o = Run({"run", Program("chain.net", kChain), "--trace", "-"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "iter,Mn0In,A,Mn0Out\n"
            "1,1,0,0\n"
            "2,0,1,0\n"
            "3,0,0,1\n"
            "Mn0In = 0\n"
            "A = 0\n"
            "Mn0Out = 1\n"
            "end: iteration 3, end neuron fired\n");
  EXPECT_EQ(o.err, "OK : 3 Neurons and 2 Synapses\n");
}

// There is no Mn0Out, so only the iteration limit or --stop-if ends a run. Mn0In is 1 after
// iteration 1 and B after iteration 2; from then on both are 0.
const std::vector<std::string> kPulse = {"header 0", "neuron Mn0In 0", "neuron B 0",
                                         "synapse Mn0In B 1"};

// The order of the --watch options, not that of the net, sets both the trace columns and the final
// values: B comes before Mn0In.
TEST_F(VeldorcTest, RunWithWatchedNeuronsAndATraceFile) {
  const std::string trace = ::testing::TempDir() + "pulse.csv";
  const Outcome o = Run({"run", Program("pulse.net", kPulse), "--max-iter", "4",
                         "--watch", "B", "--watch", "Mn0In", "--trace", trace});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "B = 0\nMn0In = 0\nend: iteration 4, limit reached\n");
  EXPECT_EQ(Slurp(trace), "iter,B,Mn0In\n1,0,1\n2,1,0\n3,0,0\n4,0,0\n");
}

TEST_F(VeldorcTest, StopIfEndsTheRunAfterABatch) {
  const std::string path = Program("pulse.net", kPulse);
  EXPECT_EQ(Run({"run", path, "--stop-if", "B=1", "--watch", "B"}).out,
            "B = 1\nend: iteration 2, stopped by B = 1\n");
  // The condition is looked at only between batches, here after iterations 3, 6 and 9. B is 1
  // after iteration 2 alone, so the run misses it and goes on to the limit.
  EXPECT_EQ(Run({"run", path, "--stop-if", "B=1", "--batch", "3", "--max-iter", "9",
                 "--watch", "B"})
                .out,
            "B = 0\nend: iteration 9, limit reached\n");
}

// The synapse from IN1 to itself holds a value from one iteration to the next, and the flag's bias
// of 1 keeps the channel ready to take another. The second value replaces the first: row 4 shows
// 0.5, not 0.75. --decimal-comma changes how the inputs are read, while the trace keeps its
// points.
TEST_F(VeldorcTest, RunFeedsScheduledInputs) {
  const std::string path = Program(
      "input.net", {"header 1", "neuron Mn0In 0", "neuron VARCMn0:IN1 0",
                    "synapse VARCMn0:IN1 VARCMn0:IN1 1", "neuron VARCMn0:IN1Flg 1"});
  const Outcome o = Run({"run", path, "--decimal-comma", "--max-iter", "5", "--input",
                         "U1:1:0:0,25", "--input", "U1:4:0:0,5", "--watch",
                         "VARCMn0:IN1", "--trace", "-"});
  EXPECT_EQ(o.out,
            "iter,VARCMn0:IN1\n1,0\n2,0\n3,0.25\n4,0.5\n5,0.5\n"
            "VARCMn0:IN1 = 0.5\nend: iteration 5, limit reached\n");
}

// The script gives GuessR 0.5, so reading 0.25 after a single iteration shows that the seed took
// its place.
TEST_F(VeldorcTest, SeedGivesGuessRItsStartValue) {
  const std::string path =
      Program("guess.net", {"header 0 random", "neuron Mn0In 0", "neuron GuessR 0.5"});
  EXPECT_EQ(Run({"run", path, "--seed", "0.25", "--max-iter", "1", "--watch", "GuessR"}).out,
            "GuessR = 0.25\nend: iteration 1, limit reached\n");
}

// An unknown name is a warning and leaves the status at 0. It reads -255 throughout, so Gone=2
// never holds and the run reaches its normal end.
TEST_F(VeldorcTest, WatchingAMissingNeuronWarns) {
  const Outcome o = Run({"run", Program("chain.net", kChain), "--watch", "Nope",
                         "--stop-if", "Gone=2", "--trace", "-"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "iter,Nope\n1,-255\n2,-255\n3,-255\nNope = -255\n"
                   "end: iteration 3, end neuron fired\n");
  EXPECT_EQ(o.err,
            "OK : 3 Neurons and 2 Synapses\n"
            "veldorc: warning: no neuron named 'Nope'; it reads -255\n"
            "veldorc: warning: no neuron named 'Gone'; it reads -255\n");
}

TEST_F(VeldorcTest, BigNetsListNoFinalValuesUnlessWatched) {
  std::vector<std::string> script = {"header 0", "neuron Mn0In 0"};
  // Mn0In and these 45 make the 46 neurons of the message. The bias of 1 keeps them from being
  // dropped as unused.
  for (int i = 0; i < 45; ++i) script.push_back("neuron N" + std::to_string(i) + " 1");
  const Outcome o = Run({"run", Program("big.net", script), "--max-iter", "2"});
  EXPECT_EQ(o.out,
            "(46 neurons; name some with --watch to see their values)\n"
            "end: iteration 2, limit reached\n");
}

// The limit itself is still allowed: 100 bytes pass a limit of 100 and fail one of 99.
TEST(ReadWholeFileTest, RefusesFilesAboveTheLimit) {
  const std::string path = ::testing::TempDir() + "limit.net";
  std::ofstream(path) << std::string(100, 'x');
  std::string text, error;
  EXPECT_TRUE(ReadWholeFile(path, 100, &text, &error)) << error;
  EXPECT_EQ(text, std::string(100, 'x'));
  EXPECT_FALSE(ReadWholeFile(path, 99, &text, &error));
  EXPECT_EQ(error, "cannot read '" + path + "': file too large (limit is 99 bytes)");
}

// Stream buffers that lose what is written: at once, or when flushed.
class RefusingBuffer : public std::streambuf {
 protected:
  // No put area is set, so the first character written already lands here; the end-of-file result
  // makes the stream go bad.
  int_type overflow(int_type) override { return traits_type::eof(); }
};

class FailingFlushBuffer : public std::streambuf {
 public:
  // The 65536-byte put area takes the short outputs of these tests whole, so each write seems to
  // succeed and the loss shows only when the stream is flushed.
  FailingFlushBuffer() { setp(data_, data_ + sizeof data_); }

 protected:
  int sync() override { return -1; }

 private:
  char data_[1 << 16];
};

TEST_F(VeldorcTest, AFailedWriteOnStdoutEndsWithStatus2) {
  const std::string path = Program("stdout_chain.net", kChain);
  const Args commands[] = {{"equations", path}, {"run", path, "--trace", "-"}, {"--help"}};
  for (const Args& args : commands) {
    RefusingBuffer refusing;
    FailingFlushBuffer failing_flush;
    // The casts give both pointers one type, which the braced list needs to be deduced.
    for (std::streambuf* buffer : {static_cast<std::streambuf*>(&refusing),
                                   static_cast<std::streambuf*>(&failing_flush)}) {
      std::ostream out(buffer);
      std::ostringstream err;
      const CliEnvironment env{&CompileScript, &SplitAtNewlines};
      EXPECT_EQ(RunVeldorc(args, env, out, err), 2) << args[0];
      const std::string message = "veldorc: cannot write to stdout; the output is incomplete\n";
      // The message is compared with the end of err because a compile result may stand before it.
      // Stopping here on a shorter text keeps the substr below from starting out of range.
      ASSERT_GE(err.str().size(), message.size());
      EXPECT_EQ(err.str().substr(err.str().size() - message.size()), message) << args[0];
    }
  }
}

// Messages quote tokens of whatever file they were given; control bytes
// must not reach the terminal.
TEST_F(VeldorcTest, MessagesEscapeControlBytes) {
  // The zero byte is added as a std::string of length 1, since inside a literal it would cut the
  // text short.
  const std::string path = Program(
      "binary.net", {"header 0", "neuron Mn0In 0", "note odd byte \x7f in a comment",
                     "report Error at line 1: syntax error at or before `\x01" +
                         std::string(1, '\0') + "'."});
  EXPECT_EQ(Run({"equations", path}).err,
            "odd byte \\x7F in a comment\n"
            "Error at line 1: syntax error at or before `\\x01\\x00'.\n"
            "Parsing Error!!!\n");
  EXPECT_EQ(Run({"run", Program("escape_chain.net", kChain), "--watch", "A\x1b[2J"}).err,
            "OK : 3 Neurons and 2 Synapses\n"
            "veldorc: warning: no neuron named 'A\\x1B[2J'; it reads -255\n");
  // A tab counts as a control byte too and is escaped.
  EXPECT_EQ(Run({"run", "x.net", "--frob\t"}).err,
            "veldorc: unknown option '--frob\\x09'\nTry 'veldorc run --help'.\n");
}

// An empty warning means that none is expected. START 0 is harmless with a cycle of 3, as the
// value falls due again at iteration 3, but with cycle 0 it never does. The lowest 32-bit CYCLE
// has to be reported as 2147483648, which doesn't fit in an int of that size.
TEST_F(VeldorcTest, InputsThatCannotBeFedAsWrittenWarn) {
  struct Case {
    const char* header;
    const char* input;
    std::string warning;  // after "veldorc: warning: --input '<input>': "
  } cases[] = {
      {"header 2", "U1:1:0:5", ""},
      {"header 2", "U2:0:3:5", ""},
      {"header 2", "U3:1:0:5", "the program has 2 input channels, so U3 is never fed"},
      {"header 1", "U2:1:0:5", "the program has 1 input channel, so U2 is never fed"},
      {"header 0", "U1:1:0:5", "the program has no input channels, so U1 is never fed"},
      {"header 2", "U1:1:-2:5", "a negative CYCLE counts as 2"},
      {"header 2", "U1:1:-2147483648:5", "a negative CYCLE counts as 2147483648"},
      {"header 2", "U1:0:0:5",
       "START 0 comes before the first iteration, so the value is never fed"},
  };
  for (const Case& c : cases) {
    const std::string path = Program("inputs.net", {c.header, "neuron Mn0In 0"});
    const Outcome o = Run({"run", path, "--max-iter", "2", "--input", c.input});
    EXPECT_EQ(o.status, 0);
    // Cuts off the compile's result line so that just the warnings are compared. If err had no
    // line break, npos + 1 would wrap to 0 and the whole text would be compared.
    const std::string result = o.err.substr(0, o.err.find('\n') + 1);
    EXPECT_EQ(o.err.substr(result.size()),
              c.warning.empty() ? ""
                                : "veldorc: warning: --input '" + std::string(c.input) +
                                      "': " + c.warning + "\n")
        << c.input;
  }
  // After a failed compile there is no run to warn about.
  const std::string bad = Program("bad_inputs.net", {"header 0", "report Error at line 1: x"});
  EXPECT_EQ(Run({"run", bad, "--input", "U9:1:0:5"}).err,
            "Error at line 1: x\nParsing Error!!!\n");
}

class CalcTest : public ::testing::Test {
 protected:
  Outcome Calc(const Args& lines, const std::string& stdin_text = "") {
    std::istringstream in(stdin_text);
    std::ostringstream out, err;
    CliEnvironment env{&CompileScript, &SplitAtNewlines};
    env.input = &in;
    Args args = {"calc"};
    args.insert(args.end(), lines.begin(), lines.end());
    const int status = RunVeldorc(args, env, out, err);
    return {status, out.str(), err.str()};
  }
};

TEST_F(CalcTest, PrintsEachLinesResultWithVariablesShared) {
  const Outcome o = Calc({"1+2*3", "$a:4.5", "$a*2", "sin(pi/2)"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "7\n4.5\n9\n1\n");
  EXPECT_EQ(o.err, "");
}

// Output line k answers line k: an empty line, a syntax error and a fault
// each print an empty line, and the messages name their line.
TEST_F(CalcTest, EveryLineGetsItsAnswerLine) {
  const Outcome o = Calc({"1/0", "foo", "", "-1+2", "5+6,5", "1/4"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "\n\n\n1\n5\n0.25\n");
  EXPECT_EQ(o.err,
            "veldorc: calc: line 1: Division by zero\n"
            "veldorc: calc: line 2: Error at line foo: syntax error at or before `foo'.\n");
}

TEST_F(CalcTest, ADashReadsTheLinesOfStdin) {
  const Outcome o = Calc({"$b:2", "-", "$b"}, "$b*3\n\n$b:1/4\r\n1+");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "2\n6\n\n0.25\n\n0.25\n");
  EXPECT_EQ(o.err,
            "veldorc: calc: line 5: Error at line 1+: syntax error at or before `\\x0A'.\n");
}

// As in the Notebook, a line's first 255 characters are evaluated; calc
// says so when a line is longer.
TEST_F(CalcTest, ALongLineIsCutAsTheNotebookCutsIt) {
  std::string line = "1";
  while (line.size() < 255) line += "+1";
  const Outcome o = Calc({line + "+1000", std::string(300, '9')});
  EXPECT_EQ(o.out, "128\n\n");
  EXPECT_EQ(o.err,
            "veldorc: warning: calc: line 1 has 260 characters; only the first 255 are "
            "evaluated\n"
            "veldorc: warning: calc: line 2 has 300 characters; only the first 255 are "
            "evaluated\n"
            "veldorc: calc: line 2: A token of 255 characters or more is too long to "
            "evaluate: `9999999999999999...'\n");
}

// Gives each test a directory of its own with an old trace in it. Program still writes its scripts
// to the common temporary directory, so they don't disturb the file count.
class TraceFileTest : public VeldorcTest {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("trace_file_test_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, which would spoil the count.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    trace_ = (dir_ / "trace.csv").string();
    std::ofstream(trace_) << "old trace\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Only the trace is left in its directory: no temporary file.
  bool OnlyTheTraceIsLeft() const {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      ++files;
      if (entry.path().string() != trace_) return false;
    }
    // The count also catches a trace that has vanished: an empty directory gives 0.
    return files == 1;
  }

  std::filesystem::path dir_;
  std::string trace_;
};

// The old trace may be replaced only once the program has compiled.
TEST_F(TraceFileTest, AFailedCompileLeavesTheOldTrace) {
  const std::string path = Program("trace_bad.net", {"header 0", "report Error at line 1: x"});
  EXPECT_EQ(Run({"run", path, "--trace", trace_}).status, 1);
  EXPECT_EQ(Slurp(trace_), "old trace\n");
  EXPECT_TRUE(OnlyTheTraceIsLeft());
}

TEST_F(TraceFileTest, ASuccessfulRunReplacesIt) {
  EXPECT_EQ(Run({"run", Program("trace_pulse.net", kPulse), "--max-iter", "2", "--trace", trace_})
                .status,
            0);
  EXPECT_EQ(Slurp(trace_), "iter,Mn0In,B\n1,1,0\n2,0,1\n");
  EXPECT_TRUE(OnlyTheTraceIsLeft());
}

// Lowers the size limit of files this process writes (so writes beyond it
// fail with EFBIG instead of raising SIGXFSZ) for as long as it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The signal is ignored before the limit drops, and the destructor goes the other way round,
    // so no write can meet the low limit with the signal still active.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lowered = old_;
    // Only the soft limit is lowered. The hard one stays as it was, so the destructor can raise
    // the soft limit again without privileges.
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_;
  void (*old_handler_)(int);
};

// The trace would take 43906 bytes: a 13-byte header, then 5000 rows of 6 to 9 bytes. That is far
// beyond 4096, while the script fits easily. The compile's result is already on err when the write
// fails, but no final values are printed.
TEST_F(TraceFileTest, AFailedWriteEndsWithStatus2AndLeavesTheOldTrace) {
  Outcome o;
  {
    // The limit holds for the whole process, so the inner block lifts it before the checks below
    // run.
    const FileSizeLimit limit(4096);
    o = Run({"run", Program("trace_long.net", kPulse), "--max-iter", "5000", "--trace", trace_});
  }
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "OK : 2 Neurons and 1 Synapses\n"
                   "veldorc: cannot write '" + trace_ + "': File too large\n");
  EXPECT_EQ(Slurp(trace_), "old trace\n");
  EXPECT_TRUE(OnlyTheTraceIsLeft());
}

}  // namespace
}  // namespace veldor
