// veldorc cost, export and run --vcd over the real compiler: each result is
// read back and checked against the net or against the CSV trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "session/vcd_writer.h"
#include "cli/veldorc.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "session/session.h"

namespace veldor {
namespace {

using Args = std::vector<std::string>;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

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
  int Run(const Args& args, std::string* out) {
    std::ostringstream o, e;
    const CliEnvironment env{&CompileProgram, &SplitLines};
    const int status = RunVeldorc(args, env, o, e);
    *out = o.str();
    return status;
  }

  std::string TempPath(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return ::testing::TempDir() + test->test_suite_name() + "." + test->name() + "." + name;
  }

  // Compiles |path| as veldorc does by default.
  void Compile(const std::string& path, Session* session) {
    IgnoringSink sink;
    ASSERT_TRUE(session->Compile(SplitLines(ReadFile(path)), sink).accepted) << path;
  }
};

TEST_F(NetExportTest, CostTablesTheLinesInSourceAndInSizeOrder) {
  const std::string program = TempPath("p.net");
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
    std::vector<std::string> state(names.size());
    std::vector<std::string> replayed = {rows[0]};
    int time = -1;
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
        const std::size_t i = column.size() + 1;
        ASSERT_LT(i, names.size());
        EXPECT_EQ(words[4], VcdName(names[i]));
        column[words[3]] = i;
      } else if (line[0] == '#') {
        const int next = std::atoi(line.c_str() + 1);
        if (time >= 0) emit_until(next);
        time = next;
      } else if (line[0] == 'r') {
        ASSERT_EQ(words.size(), 2u) << line;
        ASSERT_EQ(column.count(words[1]), 1u) << line;
        state[column[words[1]]] = words[0].substr(1);
      }
    }
    emit_until(time + 1);
    EXPECT_EQ(column.size() + 1, names.size()) << example;
    EXPECT_EQ(replayed, rows) << example;
  }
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
    for (int i = 1; i <= net.neuron_count(); ++i) index[net.NeuronAt(i).name] = i;

    std::string json;
    ASSERT_EQ(Run({"export", example, "--format", "json"}, &json), 0);
    const std::vector<std::string> lines = Lines(json);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(net.neuron_count() + net.synapse_count() + 3))
        << example;
    EXPECT_EQ(lines[0], "{\"neurons\":[");
    for (int i = 1; i <= net.neuron_count(); ++i) {
      const std::string name = net.NeuronAt(i).name;
      const std::string& line = lines[static_cast<std::size_t>(i)];
      EXPECT_EQ(line.rfind("{\"name\":\"" + name + "\",\"bias\":", 0), 0u) << line;
      const std::size_t bias = line.find("\"bias\":") + 7;
      EXPECT_EQ(std::strtold(line.c_str() + bias, nullptr), net.GetBias(name)) << line;
      EXPECT_NE(line.find("\"line\":" + std::to_string(net.OriginLineOf(name)) + ","),
                std::string::npos) << line;
    }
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
      EXPECT_EQ(std::strtold(value.c_str(), nullptr), (matrix[{row, col}])) << line;
      ++entries;
    }
    EXPECT_EQ(entries, static_cast<std::size_t>(plain)) << example;
    // DOT: one edge per synapse.
    std::size_t edges = 0;
    for (const std::string& line : Lines(dot)) edges += line.find("\" -> \"") != std::string::npos;
    EXPECT_EQ(edges, static_cast<std::size_t>(net.synapse_count())) << example;
    EXPECT_NE(dot.find("subgraph \"cluster_" + session.main_block_name() + "\" {"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace veldor
