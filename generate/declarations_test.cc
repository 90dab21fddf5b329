#include "generate/declarations.h"

#include <gtest/gtest.h>

#include "engine/codes.h"
#include "engine/equations.h"

namespace veldor {
namespace {

// A site in scope |scope| with reset scope |reset|.
Site At(const std::string& scope, const std::string& reset) {
  return Site{scope, BlockKind::kSeq, reset, "SEQ1In"};
}

class DeclarationsTest : public ::testing::Test {
 protected:
  // Mn0In feeds the flag of a channel, and SEQ1Reset clears variables declared with reset scope
  // SEQ1. Sites that reset with Mn0 get no reset link, as the expected equations show.
  DeclarationsTest() : gen_(net_, symbols_, scopes_) {
    gen_.Start(0);
    net_.AddNeuron("Mn0In", 0);
    net_.AddNeuron("Mn0Reset", 0);
    net_.AddNeuron("SEQ1Reset", 0);
  }

  // One pulse: the neurons hold |values| for one iteration, then the step.
  void Pulse(const std::vector<std::pair<std::string, extended>>& values) {
    // The array's input neurons have no synapse feeding them, so the step drops them back to 0 and
    // the values act for one iteration only.
    for (const auto& [name, v] : values) net_.SetValue(name, v);
    net_.NetStep();
  }

  Net net_;
  SymbolTable symbols_;
  NameTree scopes_;
  // Declared last, so the three members it is built from are constructed before it and destroyed
  // after it.
  GenContext gen_;
};

TEST_F(DeclarationsTest, ConstantsCarryTheirCodeAsBias) {
  InsertConstDecl(gen_, "CONI:k", "5");
  InsertConstDecl(gen_, "CONB:t", "true");
  InsertConstDecl(gen_, "CONB:f", "FALSE");
  InsertConstDecl(gen_, "CONR:r", "2E3");
  EXPECT_EQ(net_.GetBias("CONI:k"), CodeInt(5));
  EXPECT_EQ(net_.GetBias("CONB:t"), 1.0L);
  EXPECT_EQ(net_.GetBias("CONB:f"), 0.0L);
  EXPECT_EQ(net_.GetBias("CONR:r"), CodeReal(2000));
  EXPECT_EQ(symbols_.FindConstant("k").key, "CONI:k");
}

TEST_F(DeclarationsTest, VariablesChannelsAndGuards) {
  struct Case {
    const char* name;
    const char* scope;
    ValueType type;
    const char* key;
    // The first equation is the value neuron's; a second, where given, is that of the flag neuron.
    std::vector<std::string> equations;
  } cases[] = {
      {"x", "Mn0", ValueType::kInteger, "VARIMn0:x", {"VARIMn0:x(i+1) = sigma( + 1.0 * VARIMn0:x(i) )"}},
      {"y", "SEQ1", ValueType::kReal, "VARRSEQ1:y",
       {"VARRSEQ1:y(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * VARRSEQ1:y(i) )"}},
      {"IN1", "Mn0", ValueType::kChannel, "VARCMn0:IN1",
       {"VARCMn0:IN1(i+1) = sigma( + 1.0 * VARCMn0:IN1(i) )",
        "VARCMn0:IN1Flg(i+1) = sigma( + 1.0 * Mn0In(i) + 1.0 * VARCMn0:IN1Flg(i) )"}},
      {"g", "Mn0", ValueType::kGuard, "VARGMn0:g",
       {"VARGMn0:g(i+1) = sigma( - 1.0 * VARGMn0:g(i) )", "VARGMn0:gFlg(i+1) = sigma( + 1.0 )"}},
  };
  for (const Case& c : cases) {
    const std::string reset = std::string(c.scope) == "Mn0" ? "Mn0" : c.scope;
    EXPECT_EQ(InsertVariable(gen_, At(c.scope, reset), c.name, c.type), c.key);
    std::vector<std::string> lines;
    lines.push_back(EquationOf(net_, c.key, {}));
    if (c.equations.size() > 1) lines.push_back(EquationOf(net_, std::string(c.key) + "Flg", {}));
    EXPECT_EQ(lines, c.equations) << c.name;
  }
}

TEST_F(DeclarationsTest, LongKeysAreCutAndCollide) {
  const std::string scope = "ABCDEFGHIJKLMNOPQRSTUV";  // 22 characters
  const std::string a = InsertVariable(gen_, At(scope, "Mn0"), "x", ValueType::kInteger);
  const std::string b = InsertVariable(gen_, At(scope, "Mn0"), "xy", ValueType::kInteger);
  // "VARI" and 20 characters of the scope fill all 24, so the colon and the name fall away and x
  // and xy share one key.
  EXPECT_EQ(a, "VARI" + scope.substr(0, 20));
  EXPECT_EQ(a, b);
}

TEST_F(DeclarationsTest, ArrayCircuitShape) {
  // Counted first because the fixture has already added neurons of its own.
  const int before = net_.neuron_count();
  const std::string k = InsertArray(gen_, At("Mn0", "Mn0"), "a", 3, ValueType::kInteger);
  EXPECT_EQ(k, "VARIMn0:a");
  EXPECT_EQ(net_.neuron_count() - before, 18 + 21);
  EXPECT_EQ(ArrayNeuronCount(3), 39);
  // Element 1 compares the index with the code of 0, -(0 + 1e13) / 2e13 = -0.5, and element 3 with
  // the code of 2, hence the 4.
  EXPECT_EQ(net_.GetBias(k + "[1]1"), -0.5L);
  EXPECT_EQ(net_.GetBias(k + "[1]4"), -0.5L - 1e-14L);
  EXPECT_EQ(net_.GetBias(k + "[3]1"), -(4.0L + 1e13L) / 2e13L);
  EXPECT_TRUE(symbols_.HasVariable(k + "[2]"));
}

// The translation refuses an array that would not fit before making it;
// MaxArrayElements says how many elements fit in a given room.
TEST(ArraySizeTest, MaxArrayElementsCountsControlAndCells) {
  EXPECT_EQ(MaxArrayElements(17), -1);
  EXPECT_EQ(MaxArrayElements(18), 0);
  EXPECT_EQ(MaxArrayElements(24), 0);
  EXPECT_EQ(MaxArrayElements(25), 1);
  EXPECT_EQ(MaxArrayElements(39), 3);
  EXPECT_EQ(MaxArrayElements(9999997), 1428568);
  EXPECT_EQ(ArrayNeuronCount(MaxArrayElements(9999997)), 9999994);
}

// Should an array pass the neuron limit all the same, its making stops
// there instead of naming every element of a net it cannot hold.
TEST_F(DeclarationsTest, AnArrayStopsAtTheNeuronLimit) {
  const int limit = net_.neuron_count() + 30;
  gen_.set_max_neurons(limit);
  const std::string k = InsertArray(gen_, At("Mn0", "Mn0"), "a", 1000000, ValueType::kInteger);
  EXPECT_TRUE(gen_.neuron_limit_passed());
  EXPECT_EQ(net_.neuron_count(), limit);
  EXPECT_TRUE(symbols_.HasVariable(k + "[1]"));
  EXPECT_FALSE(symbols_.HasVariable(k + "[3]"));
}

// An array's neurons must have names of their own, or its elements share
// their values. Names are cut to 24 characters.
TEST(ArrayNamesTest, CollideOnlyWhenTheCutMakesTwoNamesOne) {
  // "VARIMn0:" takes 8 characters. Eleven letters more leave 5, just enough for "[99]1"; twelve
  // leave 4, just enough for the longest control role.
  const struct {
    const char* key;
    std::int64_t elements;
    bool collide;
  } cases[] = {
      {"VARIMn0:a", 1000, false},
      {"VARIMn0:abcdefghijk", 99, false},   // "...k[99]1": 24 characters
      {"VARIMn0:abcdefghijk", 100, true},   // "...k[100]1" and "...k[100]" agree
      {"VARIMn0:abcdefghij", 999, false},
      {"VARIMn0:abcdefghijkl", 0, false},  // the control roles still fit
      {"VARIMn0:abcdefghijklm", 0, true},  // "Val" and "ValO" agree
      {"VARIMn0:abcdefghijklmnopq", 1000, true},  // the key itself is cut
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArrayNamesCollide(c.key, c.elements), c.collide) << c.key << " " << c.elements;
  }
}

TEST_F(DeclarationsTest, ArrayWriteThenRead) {
  const std::string k = InsertArray(gen_, At("Mn0", "Mn0"), "a", 3, ValueType::kInteger);
  // Set directly, without the write protocol, so that each element starts with a different value
  // and a write to the wrong one shows.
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
  // Pulse has already made the first step, so the count starts at 2. Each round checks before it
  // steps, which proves that Out stays 0 until the fourth step.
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
  // A read must leave the elements as they were.
  EXPECT_EQ(cells(), (std::vector<std::int64_t>{1, 7, 3}));
}

}  // namespace
}  // namespace veldor
