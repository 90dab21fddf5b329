// veldorc cost, export and run --vcd over the real compiler: each result is
// read back and checked against the net or against the CSV trace, and where
// GTKWave's converters or Graphviz are installed, by them too.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "session/vcd_writer.h"
#include "cli/veldorc.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "naming/constructs.h"
#include "session/session.h"

namespace veldor {
namespace {

using Args = std::vector<std::string>;

// A file that cannot be opened reads as "", the same as an empty one, so callers for whom that
// matters check the text for emptiness themselves.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Blank lines are kept, but the newline that ends the text adds no line of its own: "a\n\nb\n"
// gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Empty fields are kept, so n separators give n + 1 fields: "a,,b" gives "a", "" and "b". Even an
// empty line gives one field, which is why callers read words[0] without looking at the size.
std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == separator) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// |text| as one word for the shell.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the text closes the word, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// |tool| goes to the shell unquoted, so it must be a plain command name.
bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs |command| with sh; true when it exited with status 0.
bool Succeeds(const std::string& command) {
  const int status = std::system(command.c_str());
  // std::system gives a wait status, not an exit code: -1 when no child could be started, and no
  // valid exit status when a signal ended the shell. Both count as failure here.
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A fresh directory under the tests' temporary directory, removed with all
// it holds when the object goes.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    // mkdtemp writes the name it chose over the six X's, so it needs a buffer of its own. path_ is
    // set only on success, and the destructor removes nothing while it is empty.
    std::string pattern = ::testing::TempDir() + "veldor.XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  // A copy would delete the directory while the other object still used it.
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // "" when no directory could be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// What a waveform viewer takes from a dump: the variables' names in order,
// each one's changes as (time, value), and the last time stamped.
struct Dump {
  std::vector<std::string> names;
  std::map<std::string, std::vector<std::pair<long, double>>> changes;
  // Stays -1 when the dump has no time stamp at all.
  long end = -1;
  std::vector<std::string> unread;  // change lines whose value is no whole number text
};

// Reads in two phases: declarations up to $enddefinitions, then time stamps and real changes.
// Other lines are passed over, so the same reader takes both veldorc's dump and the one fst2vcd
// writes.
Dump ReadDump(const std::string& text) {
  Dump dump;
  std::map<std::string, std::string> name_of;  // identifier -> name
  bool definitions = true;
  long time = 0;
  for (const std::string& line : Lines(text)) {
    const std::vector<std::string> words = Fields(line, ' ');
    if (definitions) {
      // A declaration such as "$var real 64 ! x $end" splits into six words, with the identifier
      // at index 3 and the name at index 4.
      if (words[0] == "$var" && words.size() == 6) {
        dump.names.push_back(words[4]);
        name_of[words[3]] = words[4];
      }
      definitions = words[0] != "$enddefinitions";
    } else if (line[0] == '#') {
      // A stamp holds for the changes that follow it up to the next stamp. It moves |end| even
      // when no change follows.
      time = dump.end = std::atol(line.c_str() + 1);
    } else if (line[0] == 'r' && words.size() == 2) {
      char* end = nullptr;
      const double value = std::strtod(words[0].c_str() + 1, &end);
      // The number must fill the whole word after the 'r'. For "r1.5x" the line goes to |unread|,
      // while the 1.5 that could be parsed is still recorded below, so a caller has to check
      // |unread| as well.
      if (*end != '\0' || end == words[0].c_str() + 1) dump.unread.push_back(line);
      // Changes are filed under the name, not the identifier, so two dumps that number their
      // variables differently can still be compared.
      dump.changes[name_of[words[1]]].emplace_back(time, value);
    }
  }
  return dump;
}

// FST keeps reals as doubles and fst2vcd prints them to 16 digits, which
// may differ from the double in its last place.
bool NearlySame(double a, double b) {
  // NaN equals nothing, itself included, so without this line a NaN that survived the conversion
  // would be reported as a difference.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // The tolerance is relative to |a|: 2e-15 for a = 2, and nothing for a = 0. The plain comparison
  // is needed for equal infinities, whose difference is NaN.
  return a == b || std::fabs(a - b) <= 1e-15 * std::fabs(a);
}

::testing::AssertionResult SameChanges(const Dump& expected, const Dump& actual) {
  // Only the variables of |expected| are walked, so one that appears in |actual| alone goes
  // unnoticed. Callers that want equality compare in both directions.
  for (const auto& [name, changes] : expected.changes) {
    const auto found = actual.changes.find(name);
    const std::size_t count = found == actual.changes.end() ? 0 : found->second.size();
    // A variable missing from |actual| counts as zero changes. Once the counts agree, the loop
    // below can index both lists, and it never touches |found| when there was no match.
    if (count != changes.size()) {
      return ::testing::AssertionFailure()
             << name << ": " << count << " changes instead of " << changes.size();
    }
    for (std::size_t i = 0; i < count; ++i) {
      const auto [time, value] = found->second[i];
      // Times must agree exactly; only values get the tolerance.
      if (time != changes[i].first || !NearlySame(value, changes[i].second)) {
        return ::testing::AssertionFailure()
               << name << " change " << i << ": " << value << " at " << time << " instead of "
               << changes[i].second << " at " << changes[i].first;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A DOT file's clusters, read line by line as WriteDot lays them out.
struct DotClusters {
  std::vector<std::string> names;  // "ATR1" for cluster_ATR1, in order
  std::map<std::string, std::vector<std::string>> clusters_of;  // neuron -> clusters
  std::vector<std::string> outside;  // neurons in no cluster
};

DotClusters ReadClusters(const std::string& dot) {
  static const std::string kCluster = "  subgraph \"cluster_";
  DotClusters read;
  // The cluster whose lines are being read, empty between clusters. It is set by a subgraph line
  // and cleared by a line that is exactly "  }".
  std::string current;
  for (const std::string& line : Lines(dot)) {
    const std::size_t first = line.find('"'), last = line.rfind('"');
    if (line.rfind(kCluster, 0) == 0) {
      // The name runs from the end of the prefix to the last quote. For cluster_ATR1 the prefix is
      // 20 characters long and the last quote is at 24, which leaves the four of ATR1.
      current = line.substr(kCluster.size(), last - kCluster.size());
      read.names.push_back(current);
    } else if (line == "  }") {
      current.clear();
    } else if (first != std::string::npos && line.find(" -> ") == std::string::npos &&
               line.find("label=") == std::string::npos) {
      // What is left after the edges and label lines are ruled out is a neuron's line, with the
      // name between its first and last quotes.
      const std::string neuron = line.substr(first + 1, last - first - 1);
      if (current.empty()) {
        read.outside.push_back(neuron);
      } else {
        // A list rather than a single name, so that a neuron written into two clusters, or twice
        // into one, shows up in the comparison.
        read.clusters_of[neuron].push_back(current);
      }
    }
  }
  return read;
}

// One cluster per distinct block of the net's neurons, each neuron in the
// cluster of its own block and in no other, neurons of no block outside.
void ExpectClustersAreBlocks(const Net& net, const DotClusters& dot, const std::string& what) {
  std::set<std::string> blocks;
  // Counts placements, not distinct names: a neuron written twice makes the total too high even if
  // each name by itself looks right.
  std::size_t placed = dot.outside.size();
  for (const auto& [neuron, clusters] : dot.clusters_of) placed += clusters.size();
  EXPECT_EQ(placed, static_cast<std::size_t>(net.neuron_count())) << what;
  for (int i = 1; i <= net.neuron_count(); ++i) {
    const std::string name = net.NeuronAt(i).name;
    const std::string block = ConstructOfNeuron(name).block;
    const auto found = dot.clusters_of.find(name);
    if (block.empty()) {
      EXPECT_EQ(found, dot.clusters_of.end()) << what << ": " << name;
      continue;
    }
    blocks.insert(block);
    // Must be an ASSERT, because the next line dereferences |found|.
    ASSERT_NE(found, dot.clusters_of.end()) << what << ": " << name;
    EXPECT_EQ(found->second, std::vector<std::string>{block}) << what << ": " << name;
  }
  // The set comparison below would hide a cluster written twice; the comparison of sizes catches
  // it.
  EXPECT_EQ(dot.names.size(), blocks.size()) << what;
  EXPECT_EQ(std::set<std::string>(dot.names.begin(), dot.names.end()), blocks) << what;
}

// Drops the compiler's messages; the fixture's Compile judges by the accepted flag alone.
class IgnoringSink : public DiagnosticSink {
 public:
  void Report(const std::string&) override {}
  void Note(const std::string&) override {}
};

std::vector<std::string> Examples() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(VELDOR_EXAMPLES_DIR)) {
    if (entry.path().extension() == ".net") paths.push_back(entry.path().string());
  }
  return paths;
}

class NetExportTest : public ::testing::Test {
 protected:
  // Runs the command line in this process with the same environment that main passes. |out| is
  // overwritten on each call, so tests reuse one string, and what goes to the error stream is
  // dropped.
  int Run(const Args& args, std::string* out) {
    std::ostringstream o, e;
    const CliEnvironment env{&CompileProgram, &SplitLines};
    const int status = RunVeldorc(args, env, o, e);
    *out = o.str();
    return status;
  }

  std::string TempPath(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The suite and test names keep tests that share the temporary directory off each other's
    // files. Within one test the same |name| gives the same path, so each round of a loop
    // overwrites the files of the round before.
    return ::testing::TempDir() + test->test_suite_name() + "." + test->name() + "." + name;
  }

  // Compiles |path| as veldorc does by default.
  void Compile(const std::string& path, Session* session) {
    IgnoringSink sink;
    // ASSERT needs a function that returns void, hence the session as an out parameter.
    ASSERT_TRUE(session->Compile(SplitLines(ReadFile(path)), sink).accepted) << path;
  }
};

TEST_F(NetExportTest, CostTablesTheLinesInSourceAndInSizeOrder) {
  const std::string program = TempPath("p.net");
  // The temporary stream closes at the end of the statement, so the program is on disk before the
  // command reads it.
  std::ofstream(program) << "VELDOR p(0,0) IS\nSEQ SKIP; SKIP; ENDSEQ;\nENDDEF.\n";
  std::string out;
  EXPECT_EQ(Run({"cost", program}, &out), 0);
  EXPECT_EQ(out,
            " line  neurons  synapses  constructs\n"
            "    1        2         1  program\n"
            "    2        6         6  SEQ, SKIP\n"
            "total        8         7\n");
  EXPECT_EQ(Run({"cost", program, "--sort", "size"}, &out), 0);
  EXPECT_EQ(out,
            " line  neurons  synapses  constructs\n"
            "    2        6         6  SEQ, SKIP\n"
            "    1        2         1  program\n"
            "total        8         7\n");
}

// The dump, replayed, gives the CSV trace's rows of the same run.
TEST_F(NetExportTest, TheDumpReplaysToTheCsvTrace) {
  for (const std::string& example : Examples()) {
    const std::string csv = TempPath("t.csv"), vcd = TempPath("t.vcd");
    std::string out;
    ASSERT_EQ(Run({"run", example, "--max-iter", "300", "--trace", csv, "--vcd", vcd}, &out), 0);
    const std::vector<std::string> rows = Lines(ReadFile(csv));
    ASSERT_FALSE(rows.empty());
    const std::vector<std::string> names = Fields(rows[0], ',');

    std::map<std::string, std::size_t> column;  // identifier -> CSV column
    // The latest value of each column as text. Index 0 belongs to the time column and stays
    // unused.
    std::vector<std::string> state(names.size());
    std::vector<std::string> replayed = {rows[0]};
    int time = -1;
    // Writes one row for each step from the current stamp up to but not including |next|, since
    // values hold until the next stamp. With time = 3 and next = 6 it writes rows 3, 4 and 5. The
    // trace has no row 0, so from time 0 the rows begin at 1.
    const auto emit_until = [&](int next) {
      for (int t = std::max(time, 1); t < next; ++t) {
        std::string row = std::to_string(t);
        for (std::size_t i = 1; i < state.size(); ++i) row += "," + state[i];
        replayed.push_back(row);
      }
    };
    for (const std::string& line : Lines(ReadFile(vcd))) {
      const std::vector<std::string> words = Fields(line, ' ');
      if (words[0] == "$var") {
        ASSERT_EQ(words.size(), 6u) << line;
        EXPECT_EQ(words[1] + words[2], "real64");
        // The CSV's first column is the time, so the first $var belongs to column 1, the second to
        // column 2, and so on. The dump must therefore declare its variables in the trace's order.
        const std::size_t i = column.size() + 1;
        ASSERT_LT(i, names.size());
        EXPECT_EQ(words[4], VcdName(names[i]));
        column[words[3]] = i;
      } else if (line[0] == '#') {
        const int next = std::atoi(line.c_str() + 1);
        // The rows of the span just ended must be written before the new stamp's changes alter
        // |state|. At the first stamp time is still -1 and there is nothing to write.
        if (time >= 0) emit_until(next);
        time = next;
      } else if (line[0] == 'r') {
        ASSERT_EQ(words.size(), 2u) << line;
        // Checked first because column[] would add an unknown identifier with index 0 and the
        // value would land in the time column.
        ASSERT_EQ(column.count(words[1]), 1u) << line;
        // The digits are kept as text, so the dump has to spell each value exactly as the CSV
        // does, not merely come close.
        state[column[words[1]]] = words[0].substr(1);
      }
    }
    // No later stamp closes the last span, so its row is written here: a last stamp of 300 gives
    // row 300.
    emit_until(time + 1);
    EXPECT_EQ(column.size() + 1, names.size()) << example;
    EXPECT_EQ(replayed, rows) << example;
  }
}

// A dump of the whole net alone follows the net's change journal; it must
// be the very dump that comparing every value gives (written beside a CSV
// trace, which reads them all), apart from its date. With inputs fed and
// every stepper.
TEST_F(NetExportTest, TheJournalledDumpIsTheFullOne) {
  // Drops everything before the first $end, which is where the date stands; the rest is compared
  // byte for byte.
  const auto without_date = [](const std::string& text) {
    const std::size_t end = text.find("$end");
    return end == std::string::npos ? text : text.substr(end);
  };
  for (const std::string& example : Examples()) {
    for (const char* stepper : {"dense", "active", "auto"}) {
      const std::string alone = TempPath("alone.vcd"), full = TempPath("full.vcd");
      const std::vector<std::string> run = {"run",     example, "--max-iter", "400",
                                            "--input", "U1:20:45:0.5000000000004",
                                            "--stepper", stepper};
      // Both commands start from the same arguments and differ only in the files they are asked to
      // write.
      std::vector<std::string> args = run;
      args.insert(args.end(), {"--vcd", alone});
      std::string out;
      ASSERT_EQ(Run(args, &out), 0) << example;
      args = run;
      args.insert(args.end(), {"--vcd", full, "--trace", TempPath("t.csv")});
      ASSERT_EQ(Run(args, &out), 0) << example;
      EXPECT_EQ(without_date(ReadFile(alone)), without_date(ReadFile(full)))
          << example << " " << stepper;
    }
  }
}

// GTKWave's own reader converts each example's dump to FST; converted back,
// every variable keeps its name and every change its time and value.
TEST_F(NetExportTest, GtkWaveReadsTheDump) {
  if (!OnPath("vcd2fst")) GTEST_SKIP() << "vcd2fst (GTKWave) is not installed";
  // The two converters are looked up separately: without fst2vcd the conversion to FST is still
  // tested, and the test reports itself skipped only after the loop.
  const bool back = OnPath("fst2vcd");
  const ScratchDirectory scratch;
  ASSERT_FALSE(scratch.path().empty());
  for (const std::string& example : Examples()) {
    const std::string vcd = scratch.path() + "/t.vcd", fst = scratch.path() + "/t.fst",
                      again = scratch.path() + "/again.vcd", log = scratch.path() + "/log";
    std::string out;
    ASSERT_EQ(Run({"run", example, "--max-iter", "300", "--vcd", vcd}, &out), 0);
    ASSERT_TRUE(Succeeds("vcd2fst " + ShellQuoted(vcd) + " " + ShellQuoted(fst) + " >" +
                         ShellQuoted(log) + " 2>&1"))
        << example << ":\n" << ReadFile(log);
    ASSERT_FALSE(ReadFile(fst).empty()) << example;
    if (!back) continue;
    // Standard output is the converted dump here, so only the error stream may go to the log.
    ASSERT_TRUE(Succeeds("fst2vcd " + ShellQuoted(fst) + " >" + ShellQuoted(again) + " 2>" +
                         ShellQuoted(log)))
        << example << ":\n" << ReadFile(log);
    const Dump written = ReadDump(ReadFile(vcd)), read = ReadDump(ReadFile(again));
    ASSERT_FALSE(written.names.empty()) << example;
    // Rules out values that were parsed only in part, whose leading digits could otherwise compare
    // as equal.
    EXPECT_EQ(written.unread, std::vector<std::string>{}) << example;
    EXPECT_EQ(read.names, written.names) << example;
    // Compared on its own because a final stamp with no changes after it leaves no trace in the
    // change lists.
    EXPECT_EQ(read.end, written.end) << example;
    // The second call, with the arguments swapped, finds variables that only the converted dump
    // has.
    EXPECT_TRUE(SameChanges(written, read)) << example;
    EXPECT_TRUE(SameChanges(read, written)) << example;
  }
  if (!back) GTEST_SKIP() << "fst2vcd is not installed: the FST was not read back";
}

// A SEQ of two assignments and an IF, its blocks counted by hand; the
// clusters are those blocks, in the order of their first neurons, and
// Graphviz draws as many.
TEST_F(NetExportTest, DotClustersAreTheBlocksOfASmallProgram) {
  const std::string program = TempPath("p.net");
  std::ofstream(program) << "VELDOR p(0,0) IS\nVAR x : INTEGER;\nSEQ\n  x := 1;\n  x := 2;\n"
                            "  IF x > 1 THEN x := 3 ELSE SKIP;\nENDSEQ;\nENDDEF.\n";
  // The export command compiles the program for itself; this session supplies a net to hold its
  // output against.
  Session session(&CompileProgram);
  Compile(program, &session);
  std::string dot;
  ASSERT_EQ(Run({"export", program, "--format", "dot"}, &dot), 0);
  const DotClusters clusters = ReadClusters(dot);
  const std::vector<std::string> blocks = {"Mn0", "VARIMn0:x", "SEQ1", "VI1",  "ATR1",
                                           "VI2", "ATR2",      "VV3",  "VI4",  "GT1",
                                           "VI5", "ATR3",      "SKIP1", "IF1"};
  // Compares vectors, so the order of the clusters counts as well as their names.
  EXPECT_EQ(clusters.names, blocks);
  ExpectClustersAreBlocks(session.net(), clusters, program);

  // Placed after the checks that need only the text, so these run without Graphviz too.
  if (!OnPath("dot")) GTEST_SKIP() << "dot (Graphviz) is not installed";
  const ScratchDirectory scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string in = scratch.path() + "/net.dot", svg = scratch.path() + "/net.svg",
                    log = scratch.path() + "/log";
  std::ofstream(in) << dot;
  ASSERT_TRUE(Succeeds("dot -Tsvg " + ShellQuoted(in) + " -o " + ShellQuoted(svg) + " 2>" +
                       ShellQuoted(log)))
      << ReadFile(log);
  // dot can print warnings and still exit with 0; any such message fails the test.
  EXPECT_EQ(ReadFile(log), "");
  const std::string drawn = ReadFile(svg);
  std::size_t drawn_clusters = 0;
  // Graphviz marks each cluster's group in the SVG with this class, so the matches count the
  // clusters drawn. Searching on from at + 1 steps past the match just counted.
  for (std::size_t at = drawn.find("class=\"cluster\""); at != std::string::npos;
       at = drawn.find("class=\"cluster\"", at + 1)) {
    ++drawn_clusters;
  }
  EXPECT_EQ(drawn_clusters, blocks.size());
}

// Every neuron and synapse of every example, read back from JSON, DOT and
// Matrix Market; the numbers read back exactly.
TEST_F(NetExportTest, EachFormatReadsBackAsTheNet) {
  for (const std::string& example : Examples()) {
    Session session(&CompileProgram);
    Compile(example, &session);
    const Net& net = session.net();
    std::map<std::string, int> index;
    std::vector<std::string> expected_json_synapses;
    int plain = 0;
    // Numbered from 1, like the net's neurons and the rows and columns of Matrix Market.
    for (int i = 1; i <= net.neuron_count(); ++i) index[net.NeuronAt(i).name] = i;

    std::string json;
    ASSERT_EQ(Run({"export", example, "--format", "json"}, &json), 0);
    const std::vector<std::string> lines = Lines(json);
    // One line per neuron and per synapse, and three more: the opening line, one between the two
    // lists and one at the end. With 8 neurons and 7 synapses that is 18 lines: neurons at 1 to 8,
    // synapses at 10 to 16.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(net.neuron_count() + net.synapse_count() + 3))
        << example;
    EXPECT_EQ(lines[0], "{\"neurons\":[");
    for (int i = 1; i <= net.neuron_count(); ++i) {
      const std::string name = net.NeuronAt(i).name;
      const std::string& line = lines[static_cast<std::size_t>(i)];
      EXPECT_EQ(line.rfind("{\"name\":\"" + name + "\",\"bias\":", 0), 0u) << line;
      const std::size_t bias = line.find("\"bias\":") + 7;
      // strtold stops at the comma after the number. The comparison is exact, so the export must
      // write enough digits to restore the same long double.
      EXPECT_EQ(std::strtold(line.c_str() + bias, nullptr), net.GetBias(name)) << line;
      EXPECT_NE(line.find("\"line\":" + std::to_string(net.OriginLineOf(name)) + ","),
                std::string::npos) << line;
    }
    // Skips the opening line, the neurons and the line between the lists. From here |at| moves on
    // by one for each synapse, so the export must list them by source in neuron order, and within
    // a source in the order OutgoingSynapses gives.
    std::size_t at = static_cast<std::size_t>(net.neuron_count()) + 2;
    std::string mtx, dot;
    ASSERT_EQ(Run({"export", example, "--format", "mtx"}, &mtx), 0);
    ASSERT_EQ(Run({"export", example, "--format", "dot"}, &dot), 0);
    std::map<std::pair<int, int>, long double> matrix;
    for (int i = 1; i <= net.neuron_count(); ++i) {
      const std::string source = net.NeuronAt(i).name;
      for (const SynapseView& s : net.OutgoingSynapses(source)) {
        const std::string& line = lines[at++];
        EXPECT_EQ(line.rfind("{\"source\":\"" + source + "\",\"target\":\"" + s.target +
                                 "\",\"weight\":", 0), 0u) << line;
        const std::size_t weight = line.find("\"weight\":") + 9;
        EXPECT_EQ(std::strtold(line.c_str() + weight, nullptr), s.weight) << line;
        if (s.kind == SynapseKind::kPlain) {
          ++plain;
          // The target is the row and the source the column.
          matrix[{index[s.target], i}] = s.weight;
        }
      }
    }
    // Matrix Market: the size line, then the plain synapses.
    std::size_t entries = 0;
    bool sized = false;
    for (const std::string& line : Lines(mtx)) {
      if (line[0] == '%') continue;
      std::istringstream in(line);
      // The first line that is no comment holds the sizes; those after it are entries.
      if (!sized) {
        int rows, columns, count;
        in >> rows >> columns >> count;
        EXPECT_EQ(rows, net.neuron_count());
        EXPECT_EQ(columns, net.neuron_count());
        EXPECT_EQ(count, plain) << example;
        sized = true;
        continue;
      }
      int row, col;
      std::string value;
      in >> row >> col >> value;
      // A pair without a plain synapse is looked up as 0, so a nonzero entry there fails. The
      // extra parentheses keep the comma inside the braces from splitting the macro's arguments.
      EXPECT_EQ(std::strtold(value.c_str(), nullptr), (matrix[{row, col}])) << line;
      ++entries;
    }
    EXPECT_EQ(entries, static_cast<std::size_t>(plain)) << example;
    // DOT: one edge per synapse.
    std::size_t edges = 0;
    // Each line adds 0 or 1. The quotes on both sides of the arrow tie the match to two quoted
    // names.
    for (const std::string& line : Lines(dot)) edges += line.find("\" -> \"") != std::string::npos;
    EXPECT_EQ(edges, static_cast<std::size_t>(net.synapse_count())) << example;
    EXPECT_NE(dot.find("subgraph \"cluster_" + session.main_block_name() + "\" {"),
              std::string::npos);
    ExpectClustersAreBlocks(net, ReadClusters(dot), example);
  }
}

}  // namespace
}  // namespace veldor
