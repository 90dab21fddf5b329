#include "symbols/symbol_table.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "symbols/name_tree.h"

namespace veldor {
namespace {

// Scopes of a program with suffix 0:
// ROOT ─ Mn0 ─┬─ SEQ1 ─ SEQ2
//             ├─ SEQ3
//             └─ FI:f
class SymbolTableTest : public testing::Test {
 protected:
  SymbolTableTest() {
    scopes_.AddChild("Mn0", "ROOT");
    scopes_.AddChild("SEQ1", "Mn0");
    scopes_.AddChild("SEQ2", "SEQ1");
    scopes_.AddChild("SEQ3", "Mn0");
    scopes_.AddChild("FI:f", "Mn0");
  }

  void Add(std::initializer_list<const char*> keys) {
    for (const char* key : keys) table_.AddVariable(key);
  }

  NameTree scopes_;
  SymbolTable table_;
};

TEST_F(SymbolTableTest, FindVariableWalksFromTheScopeTowardsTheRoot) {
  Add({"VARIMn0:x", "VARRSEQ2:x", "VARISEQ1:y", "VARRSEQ1:y", "VARBSEQ3:z",
       "VARILFI:f:a", "VARCMn0:IN1", "VARIROOT:w", "VARISEQ9:q"});
  const struct {
    const char* scope;
    const char* name;
    const char* expected;
  } cases[] = {
      {"SEQ2", "x", "VARRSEQ2:x"},   // the inner declaration shadows
      {"SEQ1", "x", "VARIMn0:x"},    // outside the inner SEQ: the outer one
      {"Mn0", "x", "VARIMn0:x"},
      {"SEQ3", "x", "VARIMn0:x"},
      {"SEQ3", "z", "VARBSEQ3:z"},
      {"SEQ2", "z", ""},             // a sibling's variable is not visible
      {"Mn0", "z", ""},
      {"SEQ2", "y", "VARRSEQ1:y"},   // REAL before INTEGER in one scope
      {"Mn0", "y", ""},
      {"FI:f", "a", "VARILFI:f:a"},  // a parameter in its function
      {"FI:f", "x", "VARIMn0:x"},
      {"Mn0", "a", ""},
      {"SEQ2", "IN1", "VARCMn0:IN1"},
      {"SEQ2", "w", ""},             // ROOT is never searched
      {"ROOT", "w", ""},
      {"SEQ9", "q", "VARISEQ9:q"},   // a scope not in the tree: itself only
      {"SEQ9", "x", ""},
      {"SEQ2", "X", ""},             // names are case sensitive
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table_.FindVariable(scopes_, c.scope, c.name).key, c.expected)
        << c.scope << " " << c.name;
  }
}

// A lookup says what the name is, so that no caller takes its key apart.
TEST_F(SymbolTableTest, ALookupGivesTheSymbolsKindTypeScopeAndSize) {
  Add({"VARIMn0:n", "VARRSEQ1:v", "VARCMn0:IN1", "VARGSEQ1:g", "VARESEQ2:e",
       "VARBLFI:f:a", "VARIVFI:f:b", "VARBSEQ3:z"});
  table_.MarkArray("VARRSEQ1:v", 4);
  table_.MarkArray("VARBSEQ3:z", 0);
  table_.AddConstant("CONR:k");
  const struct {
    const char* scope;
    const char* name;
    SymbolKind kind;
    ValueType type;
    const char* declared_in;
    std::int64_t elements;
    bool by_reference;
    ValueType value_type;
  } cases[] = {
      {"SEQ2", "n", SymbolKind::kVariable, ValueType::kInteger, "Mn0", 0, false,
       ValueType::kInteger},
      {"SEQ2", "v", SymbolKind::kVariable, ValueType::kReal, "SEQ1", 4, false, ValueType::kReal},
      {"SEQ3", "z", SymbolKind::kVariable, ValueType::kBoolean, "SEQ3", 0, false,
       ValueType::kBoolean},
      {"SEQ1", "IN1", SymbolKind::kVariable, ValueType::kChannel, "Mn0", 0, false,
       ValueType::kChannel},
      {"SEQ2", "g", SymbolKind::kVariable, ValueType::kGuard, "SEQ1", 0, false, ValueType::kOther},
      {"SEQ2", "e", SymbolKind::kException, ValueType::kOther, "SEQ2", 0, false,
       ValueType::kOther},
      {"FI:f", "a", SymbolKind::kValueParameter, ValueType::kBoolean, "FI:f", 0, false,
       ValueType::kBoolean},
      {"FI:f", "b", SymbolKind::kReferenceParameter, ValueType::kInteger, "FI:f", 0, true,
       ValueType::kInteger},
      {"SEQ2", "k", SymbolKind::kConstant, ValueType::kReal, "", 0, false, ValueType::kReal},
  };
  for (const auto& c : cases) {
    const Symbol symbol = table_.Resolve(scopes_, c.scope, c.name);
    ASSERT_TRUE(symbol.found()) << c.name;
    EXPECT_EQ(symbol.kind, c.kind) << c.name;
    EXPECT_EQ(symbol.type, c.type) << c.name;
    EXPECT_EQ(symbol.scope, c.declared_in) << c.name;
    EXPECT_EQ(symbol.elements, c.elements) << c.name;
    EXPECT_EQ(symbol.by_reference(), c.by_reference) << c.name;
    EXPECT_EQ(symbol.array, std::string(c.name) == "v" || std::string(c.name) == "z") << c.name;
    EXPECT_EQ(symbol.value_type(), c.value_type) << c.name;
    EXPECT_EQ(symbol.IsWholeArray(), c.elements > 0) << c.name;
    EXPECT_EQ(table_.IsWholeArray(symbol.key), c.elements > 0) << c.name;
  }
  EXPECT_FALSE(table_.Resolve(scopes_, "SEQ3", "v").found());
  // An array is forgotten with the variables.
  table_.Clear();
  EXPECT_FALSE(table_.IsWholeArray("VARRSEQ1:v"));
}

TEST_F(SymbolTableTest, KindsOfOneScopeAreTriedInAFixedOrder) {
  const std::vector<std::string> order = {"R",  "I",  "B",  "C",  "E",  "G",
                                          "RL", "IL", "BL", "RV", "IV", "BV"};
  // With the kinds from i on declared, kind i is found.
  for (std::size_t i = 0; i < order.size(); ++i) {
    SymbolTable table;
    for (std::size_t j = i; j < order.size(); ++j) {
      table.AddVariable("VAR" + order[j] + "SEQ1:n");
    }
    EXPECT_EQ(table.FindVariable(scopes_, "SEQ2", "n").key,
              "VAR" + order[i] + "SEQ1:n");
  }
  // Codes outside the order (parameters of other types) are never found.
  Add({"VARCLFI:f:c", "VARAVFI:f:d", "VARLSEQ1:n"});
  EXPECT_EQ(table_.FindVariable(scopes_, "FI:f", "c").key, "");
  EXPECT_EQ(table_.FindVariable(scopes_, "FI:f", "d").key, "");
  EXPECT_EQ(table_.FindVariable(scopes_, "SEQ1", "n").key, "");
}

TEST_F(SymbolTableTest, KeysAreCutTo24Characters) {
  const struct {
    std::string built;
    const char* expected;
  } keys[] = {
      {VariableKey("I", "Mn0", "x"), "VARIMn0:x"},
      {VariableKey("IL", "FI:f", "a"), "VARILFI:f:a"},
      {VariableKey("R", "Mn0", "abcdefghijklmnopqrstuvwxyz"),
       "VARRMn0:abcdefghijklmnop"},
      {VariableKey("I", "ABCDEFGHIJKLMNOPQRSTUV", "x"),
       "VARIABCDEFGHIJKLMNOPQRST"},
      {ConstantKey("I", "k"), "CONI:k"},
      {ConstantKey("B", "abcdefghijklmnopqrstuvwxyz"),
       "CONB:abcdefghijklmnopqrs"},
  };
  for (const auto& k : keys) EXPECT_EQ(k.built, k.expected);

  // Identifiers that agree up to the cut are one symbol.
  EXPECT_TRUE(table_.AddVariable(VariableKey("I", "Mn0", "abcdefghijklmnopX")));
  EXPECT_FALSE(table_.AddVariable(VariableKey("I", "Mn0", "abcdefghijklmnopY")));
  EXPECT_EQ(table_.FindVariable(scopes_, "SEQ2", "abcdefghijklmnopZZZ").key,
            "VARIMn0:abcdefghijklmnop");
  EXPECT_TRUE(table_.HasVariable("VARIMn0:abcdefghijklmnop_anything"));
  EXPECT_EQ(table_.VariableCount(), 1u);

  // In a scope whose prefix fills the key, every name meets the same key.
  scopes_.AddChild("ABCDEFGHIJKLMNOPQRSTUV", "SEQ1");
  table_.AddVariable(VariableKey("I", "ABCDEFGHIJKLMNOPQRSTUV", "x"));
  EXPECT_EQ(table_.FindVariable(scopes_, "ABCDEFGHIJKLMNOPQRSTUV", "other").key,
            "VARIABCDEFGHIJKLMNOPQRST");
}

TEST_F(SymbolTableTest, FindConstantTriesRealThenIntegerThenBoolean) {
  for (const char* key : {"CONI:k", "CONR:k", "CONB:t", "CONI:n", "CONB:n"}) {
    EXPECT_TRUE(table_.AddConstant(key));
  }
  EXPECT_FALSE(table_.AddConstant("CONI:k"));
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {{"k", "CONR:k"}, {"t", "CONB:t"}, {"n", "CONI:n"}, {"m", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(table_.FindConstant(c.name).key, c.expected) << c.name;
  }
  EXPECT_EQ(table_.ConstantCount(), 5u);
}

// The translator resolves a name as a variable first, then as a constant.
TEST_F(SymbolTableTest, VariablesAndConstantsAreSeparateSets) {
  Add({"VARIMn0:x"});
  table_.AddConstant("CONI:x");
  EXPECT_EQ(table_.FindVariable(scopes_, "SEQ1", "x").key, "VARIMn0:x");
  EXPECT_EQ(table_.FindConstant("x").key, "CONI:x");
  EXPECT_FALSE(table_.HasVariable("CONI:x"));
  EXPECT_FALSE(table_.HasConstant("VARIMn0:x"));
  EXPECT_EQ(table_.FindVariable(scopes_, "SEQ1", "k").key, "");
}

TEST_F(SymbolTableTest, FindRaiseTargetNamesTheScopeOutsideTheKnownOne) {
  Add({"VARESEQ1:e", "VAREMn0:g", "VARESEQ9:h"});
  const struct {
    const char* scope;
    const char* name;
    const char* expected;
  } cases[] = {
      {"SEQ2", "e", "VAREMn0:e"},
      {"SEQ1", "e", "VAREMn0:e"},
      {"Mn0", "e", ""},
      {"SEQ3", "e", ""},
      {"SEQ2", "g", "VAREROOT:g"},  // known in the root block
      {"SEQ2", "u", ""},
      {"SEQ9", "h", ""},            // its scope has no known parent
      {"ROOT", "g", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table_.FindRaiseTarget(scopes_, c.scope, c.name), c.expected)
        << c.scope << " " << c.name;
  }
  Add({"VARESEQ2:e"});
  EXPECT_EQ(table_.FindRaiseTarget(scopes_, "SEQ2", "e"), "VARESEQ1:e");
}

// A name is declared once per scope, whatever its kind; scopes are apart,
// so an inner one may declare a name again. Names are cut to 24
// characters, as the language reads them.
TEST_F(SymbolTableTest, ANameIsDeclaredOncePerScope) {
  EXPECT_TRUE(table_.DeclareName("Mn0", "x"));
  EXPECT_FALSE(table_.DeclareName("Mn0", "x"));
  EXPECT_TRUE(table_.DeclareName("SEQ1", "x"));
  EXPECT_TRUE(table_.DeclareName("SEQ2", "x"));
  EXPECT_FALSE(table_.DeclareName("SEQ1", "x"));
  EXPECT_TRUE(table_.DeclareName("Mn0", "xx"));
  EXPECT_TRUE(table_.DeclareName("Mn", "0x"));  // scope and name stay apart
  EXPECT_TRUE(table_.DeclareName("FI:f", "abcdefghijklmnopqrstuvwxyz1"));
  EXPECT_FALSE(table_.DeclareName("FI:f", "abcdefghijklmnopqrstuvwxyz2"));
  // Declaring adds no symbol: lookups see only what AddVariable added.
  EXPECT_EQ(table_.FindVariable(scopes_, "Mn0", "x").key, "");
  table_.ClearVariables();
  EXPECT_TRUE(table_.DeclareName("Mn0", "x"));
}

// A compile that stopped early leaves symbols behind; the next one starts
// from cleared sets and must see none of them.
TEST_F(SymbolTableTest, ClearForgetsEverySymbol) {
  Add({"VARIMn0:x", "VARESEQ1:e"});
  table_.AddConstant("CONI:k");
  table_.Clear();
  EXPECT_EQ(table_.FindVariable(scopes_, "SEQ2", "x").key, "");
  EXPECT_EQ(table_.FindRaiseTarget(scopes_, "SEQ2", "e"), "");
  EXPECT_EQ(table_.FindConstant("k").key, "");
  EXPECT_EQ(table_.VariableCount(), 0u);
  EXPECT_EQ(table_.ConstantCount(), 0u);

  table_.AddVariable("VARIMn0:x");
  table_.AddConstant("CONI:k");
  table_.ClearVariables();
  EXPECT_EQ(table_.FindVariable(scopes_, "Mn0", "x").key, "");
  EXPECT_EQ(table_.FindConstant("k").key, "CONI:k");
  table_.ClearConstants();
  EXPECT_EQ(table_.FindConstant("k").key, "");
}

}  // namespace
}  // namespace veldor
