#include "generate/declarations.h"

#include <gtest/gtest.h>

#include "engine/codes.h"
#include "engine/equations.h"

namespace veldor {
namespace {

class DeclarationsTest : public ::testing::Test {
 protected:
  DeclarationsTest() : wiring_(net_, counters_) {
    wiring_.Start(0);
    net_.AddNeuron("Mn0In", 0);
    net_.AddNeuron("Mn0Reset", 0);
    net_.AddNeuron("SEQ1Reset", 0);
  }

  // One pulse: the neurons hold |values| for one iteration, then the step.
  void Pulse(const std::vector<std::pair<std::string, extended>>& values) {
    for (const auto& [name, v] : values) net_.SetValue(name, v);
    net_.NetStep();
  }

  Net net_;
  BlockCounters counters_;
  Wiring wiring_;
  SymbolTable symbols_;
};

TEST_F(DeclarationsTest, ConstantsCarryTheirCodeAsBias) {
  InsertConstDecl(wiring_, symbols_, "CONI:k", "5");
  InsertConstDecl(wiring_, symbols_, "CONB:t", "true");
  InsertConstDecl(wiring_, symbols_, "CONB:f", "FALSE");
  InsertConstDecl(wiring_, symbols_, "CONR:r", "2E3");
  EXPECT_EQ(net_.GetBias("CONI:k"), CodeInt(5));
  EXPECT_EQ(net_.GetBias("CONB:t"), 1.0L);
  EXPECT_EQ(net_.GetBias("CONB:f"), 0.0L);
  EXPECT_EQ(net_.GetBias("CONR:r"), CodeReal(2000));
  EXPECT_EQ(symbols_.FindConstant("k"), "CONI:k");
}

TEST_F(DeclarationsTest, VariablesChannelsAndGuards) {
  struct Case {
    const char* name;
    const char* scope;
    const char* type;
    const char* key;
    std::vector<std::string> equations;
  } cases[] = {
      {"x", "Mn0", "int", "VARIMn0:x", {"VARIMn0:x(i+1) = sigma( + 1.0 * VARIMn0:x(i) )"}},
      {"y", "SEQ1", "real", "VARRSEQ1:y",
       {"VARRSEQ1:y(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * VARRSEQ1:y(i) )"}},
      {"IN1", "Mn0", "cha", "VARCMn0:IN1",
       {"VARCMn0:IN1(i+1) = sigma( + 1.0 * VARCMn0:IN1(i) )",
        "VARCMn0:IN1Flg(i+1) = sigma( + 1.0 * Mn0In(i) + 1.0 * VARCMn0:IN1Flg(i) )"}},
      {"g", "Mn0", "guard", "VARGMn0:g",
       {"VARGMn0:g(i+1) = sigma( - 1.0 * VARGMn0:g(i) )", "VARGMn0:gFlg(i+1) = sigma( + 1.0 )"}},
  };
  for (const Case& c : cases) {
    const std::string reset = std::string(c.scope) == "Mn0" ? "Mn0" : c.scope;
    EXPECT_EQ(InsertVariable(wiring_, symbols_, c.name, c.scope, reset, c.type), c.key);
    std::vector<std::string> lines;
    lines.push_back(EquationOf(net_, c.key, {}));
    if (c.equations.size() > 1) lines.push_back(EquationOf(net_, std::string(c.key) + "Flg", {}));
    EXPECT_EQ(lines, c.equations) << c.name;
  }
}

TEST_F(DeclarationsTest, LongKeysAreCutAndCollide) {
  const std::string scope = "ABCDEFGHIJKLMNOPQRSTUV";  // 22 characters
  const std::string a = InsertVariable(wiring_, symbols_, "x", scope, "Mn0", "int");
  const std::string b = InsertVariable(wiring_, symbols_, "xy", scope, "Mn0", "int");
  EXPECT_EQ(a, "VARI" + scope.substr(0, 20));
  EXPECT_EQ(a, b);
}

TEST_F(DeclarationsTest, ArrayCircuitShape) {
  const int before = net_.neuron_count();
  const std::string k = InsertArray(wiring_, symbols_, "a", "Mn0", "Mn0", 3, "int");
  EXPECT_EQ(k, "VARIMn0:a");
  EXPECT_EQ(net_.neuron_count() - before, 18 + 21);
  EXPECT_EQ(ArrayNeuronCount(3), 39);
  EXPECT_EQ(net_.GetBias(k + "[1]1"), -0.5L);
  EXPECT_EQ(net_.GetBias(k + "[1]4"), -0.5L - 1e-14L);
  EXPECT_EQ(net_.GetBias(k + "[3]1"), -(4.0L + 1e13L) / 2e13L);
  EXPECT_TRUE(symbols_.HasVariable(k + "[2]"));
}

TEST_F(DeclarationsTest, ArrayWriteThenRead) {
  const std::string k = InsertArray(wiring_, symbols_, "a", "Mn0", "Mn0", 3, "int");
  for (int i = 1; i <= 3; ++i) net_.SetValue(k + "[" + std::to_string(i) + "]", CodeInt(i));
  auto cells = [&] {
    std::vector<std::int64_t> v;
    for (int i = 1; i <= 3; ++i) {
      v.push_back(*DecodeInt(net_.GetValue(k + "[" + std::to_string(i) + "]")));
    }
    return v;
  };
  // Write 7 to element 2: Out at t + 4, the new value at t + 5.
  Pulse({{k + "In", 1}, {k + "Id", CodeInt(2)}, {k + "Val", CodeInt(7)}});
  for (int t = 2; t <= 4; ++t) {
    EXPECT_EQ(net_.GetValue(k + "Out"), 0.0L) << t;
    net_.NetStep();
  }
  EXPECT_EQ(net_.GetValue(k + "Out"), 1.0L);
  net_.NetStep();
  EXPECT_EQ(cells(), (std::vector<std::int64_t>{1, 7, 3}));
  // Read element 3: Out and the value in Resl at t + 5.
  Pulse({{k + "In", 1}, {k + "ValO", CodeInt(3)}});
  for (int t = 2; t <= 5; ++t) {
    EXPECT_EQ(net_.GetValue(k + "Out"), 0.0L) << t;
    net_.NetStep();
  }
  EXPECT_EQ(net_.GetValue(k + "Out"), 1.0L);
  EXPECT_EQ(net_.GetValue(k + "Resl"), CodeInt(3));
  EXPECT_EQ(cells(), (std::vector<std::int64_t>{1, 7, 3}));
}

}  // namespace
}  // namespace veldor
