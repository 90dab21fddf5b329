// veldorc's output files over the real compiler: whatever goes wrong, no
// input and no old output is lost, and every refusal says why.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/scratch_dir_test_support.h"
#include "cli/veldorc.h"
#include "frontend/compiler.h"

namespace veldor {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Two SKIPs in a SEQ.
const char kSequence[] =
    "VELDOR p(0,0) IS\n"
    "SEQ SKIP; SKIP; ENDSEQ;\n"
    "ENDDEF.\n"
    "\n"
    "\n";

// A loop that never ends and keeps the net busy, so that a run goes on
// until it is stopped.
const char kSpinner[] =
    "VELDOR spin(0,0) IS\n"
    "VAR n : INTEGER;\n"
    "SEQ\n"
    "  n := 0;\n"
    "  WHILE n = 0 DO n := 0;\n"
    "ENDSEQ;\n"
    "ENDDEF.\n"
    "\n"
    "\n";

class OutputFilesTest : public ScratchDirTest {
 protected:
  std::string File(const std::string& name, const std::string& text) const {
    Write(Path(name), text);
    return Path(name);
  }

  static Outcome Run(const Args& args) {
    std::ostringstream out, err;
    const CliEnvironment env{&CompileProgram, &SplitLines};
    const int status = RunVeldorc(args, env, out, err);
    return {status, out.str(), err.str()};
  }
};

// Ctrl+C ends the run after a batch. The old trace and dump stay; what the
// run wrote is kept beside each under its temporary name, and said so.
TEST_F(OutputFilesTest, AnInterruptedRunLeavesTheOldFiles) {
  const std::string program = File("spin.net", kSpinner);
  const std::string trace = File("trace.csv", "old trace\n");
  const std::string vcd = File("dump.vcd", "old dump\n");

  // Until the run installs its handler, SIGINT is ignored; after it, the
  // handler in force before is back.
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGINT, &ignore, &previous), 0);
  std::atomic<bool> done{false};
  // Ctrl+C comes once the trace has reached the disk, so that there is
  // something to keep however slowly a loaded machine starts the run.
  const auto trace_written = [this] {
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::error_code ignored;
      if (entry.path().filename().string().rfind("trace.csv.", 0) == 0 &&
          fs::file_size(entry.path(), ignored) > 0) {
        return true;
      }
    }
    return false;
  };
  std::thread interrupter([&done, &trace_written] {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done.load() && !trace_written() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    while (!done.load()) {
      ::kill(::getpid(), SIGINT);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const Outcome o = Run({"run", program, "--max-iter", "2000000000", "--watch", "Mn0Out",
                         "--trace", trace, "--vcd", vcd});
  done.store(true);
  interrupter.join();
  ::sigaction(SIGINT, &previous, nullptr);

  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find(", interrupted"), std::string::npos) << o.out;
  // EXPECT_TRUE: a replaced file would be a long text to print.
  EXPECT_TRUE(Slurp(trace) == "old trace\n");
  EXPECT_TRUE(Slurp(vcd) == "old dump\n");
  const std::regex kept(
      "OK : [0-9]+ Neurons and [0-9]+ Synapses\n"
      "veldorc: the run was interrupted, so --trace '.*/trace\\.csv' is left as it was; "
      "what was written is in '(.*/trace\\.csv\\.[A-Za-z0-9]{6})'\n"
      "veldorc: the run was interrupted, so --vcd '.*/dump\\.vcd' is left as it was; "
      "what was written is in '(.*/dump\\.vcd\\.[A-Za-z0-9]{6})'\n");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(o.err, match, kept)) << o.err;
  EXPECT_EQ(Slurp(match[1]).rfind("iter,Mn0Out\n1,0\n", 0), 0u);
  EXPECT_EQ(Slurp(match[2]).rfind("$date", 0), 0u);
}

// An output that is the program, or another output of the command, even
// through a link or under another spelling, is refused before anything
// is written.
TEST_F(OutputFilesTest, AnOutputMayBeNeitherTheProgramNorAnotherOutput) {
  const std::string program = File("p.net", kSequence);
  const std::string keep = File("keep.csv", "old\n");
  fs::create_symlink(program, Path("link.net"));
  const std::string same = Path("same");
  const std::string other_spelling = (dir_ / "." / "same").string();
  const struct {
    Args args;
    std::string error;
  } cases[] = {
      {{"run", program, "--trace", program},
       "veldorc: --trace '" + program + "' would overwrite the program file '" + program + "'"},
      {{"run", program, "--vcd", Path("link.net")},
       "veldorc: --vcd '" + Path("link.net") + "' would overwrite the program file '" +
           program + "'"},
      {{"export", program, "--format", "json", "--output", program},
       "veldorc: --output '" + program + "' would overwrite the program file '" + program +
           "'"},
      {{"run", program, "--trace", same, "--vcd", other_spelling},
       "veldorc: --vcd '" + other_spelling + "' would overwrite the --trace output '" + same +
           "'"},
      {{"run", program, "--trace", keep, "--vcd", keep},
       "veldorc: --vcd '" + keep + "' would overwrite the --trace output '" + keep + "'"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 2) << c.error;
    EXPECT_EQ(o.err, c.error + "\n");
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(Slurp(program), kSequence);
    EXPECT_EQ(Slurp(keep), "old\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"keep.csv", "link.net", "p.net"}));
  }
}

// The outputs are replaced together or not at all: a dump that cannot be
// written keeps the trace from replacing its old file.
TEST_F(OutputFilesTest, NoOutputIsReplacedUnlessAllAreWritten) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string program = File("p.net", kSequence);
  const std::string keep = File("keep.csv", "old\n");
  const Outcome o = Run({"run", program, "--trace", keep, "--vcd", "/dev/full"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "OK : 8 Neurons and 7 Synapses\n"
                   "veldorc: cannot write '/dev/full': No space left on device\n");
  EXPECT_EQ(Slurp(keep), "old\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"keep.csv", "p.net"}));
}

// As in the workbench: a link that leads round in a loop, and a file that
// nobody may write (even for root, who could), are refused and left alone.
TEST_F(OutputFilesTest, ALinkLoopAndAReadOnlyFileAreLeftAlone) {
  const std::string program = File("p.net", kSequence);
  fs::create_symlink(Path("loop_b"), Path("loop_a"));
  fs::create_symlink(Path("loop_a"), Path("loop_b"));
  const std::string locked = File("locked.csv", "old\n");
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  const struct {
    Args args;
    std::string error;
  } cases[] = {
      {{"run", program, "--trace", Path("loop_a")},
       "veldorc: cannot write '" + Path("loop_a") + "': Too many levels of symbolic links"},
      {{"export", program, "--format", "dot", "--output", Path("loop_b")},
       "veldorc: cannot write '" + Path("loop_b") + "': Too many levels of symbolic links"},
      {{"run", program, "--vcd", locked},
       "veldorc: cannot write '" + locked + "': it is read-only"},
      {{"export", program, "--format", "mtx", "--output", locked},
       "veldorc: cannot write '" + locked + "': it is read-only"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 2) << c.error;
    EXPECT_EQ(o.err, c.error + "\n");
    EXPECT_TRUE(fs::is_symlink(Path("loop_a")));
    EXPECT_TRUE(fs::is_symlink(Path("loop_b")));
    EXPECT_EQ(Slurp(locked), "old\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"locked.csv", "loop_a", "loop_b", "p.net"}));
  }
}

// AddressSanitizer reserves terabytes of address space up front.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELDOR_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VELDOR_SANITIZED) || defined(VELDOR_TEST_UNDER_ASAN)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A program of |skips| SKIPs in one SEQ: two neurons each.
std::string ManySkips(int skips) {
  std::string text = "VELDOR big(0,0) IS\nSEQ\n";
  const std::string line = [] {
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "SKIP; ";
    return forty;
  }();
  for (int i = 0; i < skips / 40; ++i) text += line + "\n";
  return text + "ENDSEQ;\nENDDEF.\n\n\n";
}

// Runs the veldorc binary on |args| with its address space limited to
// |bytes|, its stdout and stderr into files of |dir|.
Outcome RunLimited(const fs::path& dir, rlim_t bytes, const Args& args) {
  const std::string out = (dir / "stdout.txt").string();
  const std::string err = (dir / "stderr.txt").string();
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{bytes, bytes};
    std::vector<char*> argv;
    std::string binary = VELDORC_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (std::freopen(out.c_str(), "w", stdout) == nullptr ||
        std::freopen(err.c_str(), "w", stderr) == nullptr || ::setrlimit(RLIMIT_AS, &limit) != 0) {
      ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream out_file(out), err_file(err);
  std::ostringstream out_text, err_text;
  out_text << out_file.rdbuf();
  err_text << err_file.rdbuf();
  fs::remove(out);
  fs::remove(err);
  return {code, out_text.str(), err_text.str()};
}

// A program too big for the memory ends with a message and status 2, not
// an abort, and no temporary file is left; an old output stays.
TEST_F(OutputFilesTest, RunningOutOfMemoryEndsWithAMessage) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
  const std::string program = File("big.net", ManySkips(100000));  // 200,000 neurons
  const std::string json = File("net.json", "old\n");
  const std::string trace = File("trace.csv", "old\n");
  // The net takes about 110 MiB; veldorc itself starts in less than 16.
  const rlim_t limit = rlim_t{48} << 20;
  const Args commands[] = {
      {"export", program, "--format", "json", "--output", json},
      {"run", program, "--trace", trace},
      {"equations", program},
  };
  const std::regex message(
      "veldorc: out of memory while compiling \\(([0-9]+) neurons so far\\)\n");
  for (const Args& args : commands) {
    const Outcome o = RunLimited(dir_, limit, args);
    EXPECT_EQ(o.status, 2) << args[0] << ": " << o.err;
    std::smatch match;
    EXPECT_TRUE(std::regex_match(o.err, match, message)) << args[0] << ": " << o.err;
    if (!match.empty()) {
      EXPECT_GT(std::stoi(match[1]), 1000) << args[0];
    }
    EXPECT_EQ(Slurp(json), "old\n");
    EXPECT_EQ(Slurp(trace), "old\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"big.net", "net.json", "trace.csv"}))
        << args[0];
  }
}

}  // namespace
}  // namespace veldor
