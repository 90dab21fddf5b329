#include "session/neuron_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/codes.h"

namespace veldor {
namespace {

TEST(NeuronValueTextTest, FormsByValue) {
  struct Case {
    extended value;
    char separator;
    const char* text;
  };
  // Being whole is not enough for the short form: 10 stays "10", but 25 lies above 10 and gets 15
  // decimals. In 123.456789012345678 the three integer digits leave 14 of the 17 significant
  // digits for decimals, so the text rounds to ...01234568 and a zero fills the 15th place.
  const Case cases[] = {
      {0.25L, '.', "0.250000000000000"},
      {0.5L, '.', "0.5"},
      {1, '.', "1"},
      {0, '.', "0"},
      {10, '.', "10"},
      {25, '.', "25.000000000000000"},
      {12, ',', "12,000000000000000"},
      {-3.25L, '.', "-3.25"},
      {-0.123456789L, '.', "-0.123456789"},
      {-255, '.', "-255"},
      {1.0L / 3, '.', "0.333333333333333"},
      {123.456789012345678L, '.', "123.456789012345680"},
      {0.5000000000001L, ',', "0,500000000000100"},
      {1e20L, '.', "1E20"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NeuronValueText(c.value, c.separator), c.text) << c.text;
}

TEST(WeightTextTest, FormsByWeight) {
  struct Case {
    extended weight;
    const char* text;
  };
  // The limit of 4 significant digits shows in 123.456, which rounds to 123.5 and is then padded
  // to "123.50". 1234 uses all four digits and stays fixed-point, while 12346 has five integer
  // digits and turns into "1.235E4".
  const Case cases[] = {
      {1e13L, "M"},      {-1e13L, "-M"},      {2e13L, "2M"},
      {-2e13L, "-2M"},   {1e-13L, "1/M"},
      // The tolerance is wide enough for -1e-13 to pass as 1/M, which is
      // tried first; only weights just below it are -1/M.
      {-1e-13L, "1/M"},  {-5e-13L, "-1/M"},
      {0, "1/M"},        {0.5L, "0.50"},      {-1, "-1.00"},
      {123.456L, "123.50"}, {1234, "1234.00"}, {3e13L, "3E13"},
      {12346, "1.235E4"}, {0.001L, "0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(WeightText(c.weight, '.'), c.text) << c.text;
  EXPECT_EQ(WeightText(0.5L, ','), "0,50");
}

TEST(NeuronNamesInTextTest, NamesAndReferences) {
  EXPECT_EQ(NeuronNameOf("SKIP1Out (1.00)"), "SKIP1Out");
  EXPECT_EQ(NeuronNameOf("SKIP1Out(i)"), "SKIP1Out");
  EXPECT_EQ(NeuronNameOf("Mn0In"), "Mn0In");
  EXPECT_TRUE(StartsLikeNeuronName("VARIMn0:x"));
  EXPECT_FALSE(StartsLikeNeuronName("sigma"));
  EXPECT_FALSE(StartsLikeNeuronName("1.0"));
  EXPECT_FALSE(StartsLikeNeuronName(""));

  const std::string line = "B(i+1) = sigma( + 1.0 * VARIMn0:x(i) )";
  // The search lands in the middle of the name, so the run has to grow to the left as well as to
  // the right.
  EXPECT_EQ(ReferenceAt(line, line.find("Mn0:x")), "VARIMn0:x");
  EXPECT_EQ(ReferenceAt(line, 0), "B");
  EXPECT_EQ(ReferenceAt(line, line.find("gma")), "sigma");
  // Position 1 is the "(" after B, a separator and so part of no reference.
  EXPECT_EQ(ReferenceAt(line, 1), "");
  EXPECT_EQ(ReferenceAt(line, line.size()), "");
}

TEST(GoesToEntriesTest, TargetsWithWeightsSortedAlphabetically) {
  Net net;
  for (const char* name : {"A", "b", "C", "D"}) net.AddNeuron(name, 0);
  net.AddSynapse("A", "D", 1e13L);
  net.AddSynapse("A", "b", 0.5L);
  net.AddSynapse("A", "C", -1);
  EXPECT_EQ(GoesToEntries(net, "A", '.'),
            (std::vector<std::string>{"b (0.50)", "C (-1.00)", "D (M)"}));
  EXPECT_TRUE(GoesToEntries(net, "Nobody", '.').empty());
}

// Keeps the order of the rows, so comparing the result checks sorting as well as content.
std::vector<std::string> Names(const NeuronList& list) {
  std::vector<std::string> names;
  for (const NeuronList::Row& row : list.rows()) names.push_back(row.name);
  return names;
}

class NeuronListSortTest : public ::testing::Test {
 protected:
  NeuronListSortTest() {
    // Added in the order C, A, D, B, which is neither the name order nor the value order, so a
    // list back in Net order cannot be mistaken for a sorted one.
    const std::pair<const char*, extended> neurons[] = {
        {"C", 0.25L}, {"A", 1}, {"D", 0}, {"B", 0.75L}};
    for (const auto& [name, value] : neurons) {
      net_.AddNeuron(name, 0);
      // The 0 given to AddNeuron is not the value under test; that is set separately here.
      net_.SetValue(name, value);
    }
  }
  void Rebuild() { list_.Rebuild(net_, NeuronFilter{}, '.'); }

  Net net_;
  NeuronList list_;
};

TEST_F(NeuronListSortTest, NameHeaderKeepsTheListSortedUntilClickedAgain) {
  Rebuild();
  EXPECT_EQ(Names(list_), (std::vector<std::string>{"C", "A", "D", "B"}));
  EXPECT_FALSE(list_.ClickHeader(NeuronList::Column::kName, '.'));
  EXPECT_EQ(Names(list_), (std::vector<std::string>{"A", "B", "C", "D"}));
  Rebuild();
  EXPECT_EQ(Names(list_), (std::vector<std::string>{"A", "B", "C", "D"}));
  // The second click only asks for a rebuild by returning true; the Net order is checked after the
  // caller has done it.
  EXPECT_TRUE(list_.ClickHeader(NeuronList::Column::kName, '.'));
  Rebuild();
  EXPECT_EQ(Names(list_), (std::vector<std::string>{"C", "A", "D", "B"}));
}

TEST_F(NeuronListSortTest, ValueHeaderSortsOnceLargestFirst) {
  Rebuild();
  // With the net's own values the order would be A, B, C, D, the same as by name. The typed 0.5
  // lifts D above C's 0.25, so the expected A, B, D, C proves that the sort reads the row texts.
  list_.SetValueText(2, "0.5");  // D typed by hand, not yet in the net
  EXPECT_FALSE(list_.ClickHeader(NeuronList::Column::kValue, '.'));
  EXPECT_EQ(Names(list_), (std::vector<std::string>{"A", "B", "D", "C"}));
  EXPECT_EQ(list_.sort_key(), NeuronList::Column::kValue);
  Rebuild();
  EXPECT_EQ(Names(list_), (std::vector<std::string>{"C", "A", "D", "B"}));
  EXPECT_TRUE(list_.ClickHeader(NeuronList::Column::kValue, '.'));
}

TEST_F(NeuronListSortTest, ValueHeaderEndsTheKeptNameOrder) {
  Rebuild();
  list_.ClickHeader(NeuronList::Column::kName, '.');
  // This click ends the kept name order but leaves the name toggle on, so the two states have to
  // be checked apart.
  list_.ClickHeader(NeuronList::Column::kValue, '.');
  Rebuild();
  EXPECT_EQ(Names(list_), (std::vector<std::string>{"C", "A", "D", "B"}));
  EXPECT_TRUE(list_.name_toggle());
  // The name toggle is still on, so the next name click turns it off.
  EXPECT_TRUE(list_.ClickHeader(NeuronList::Column::kName, '.'));
}

TEST_F(NeuronListSortTest, TextsThatAreNotNumbersGoLast) {
  Rebuild();
  // Row 1 is A, whose value 1 would otherwise come first; as "abc" it falls even behind D, which
  // holds 0.
  list_.SetValueText(1, "abc");
  list_.ClickHeader(NeuronList::Column::kValue, '.');
  EXPECT_EQ(Names(list_), (std::vector<std::string>{"B", "C", "D", "A"}));
}

// Each row's text is the value's own, also among many distinct values (more
// than a rebuild keeps texts of), and for values that compare equal but
// differ in their bits (0 and -0, NaNs of either sign) or print alike.
TEST(NeuronListRebuildTest, EveryRowShowsItsOwnValue) {
  const extended nan = std::numeric_limits<extended>::quiet_NaN();
  const extended inf = std::numeric_limits<extended>::infinity();
  std::vector<extended> values = {0.0L, -0.0L, nan, -nan, inf, -inf, 1, 0.1L, 1e-300L,
                                  std::nextafter(1.0L, 2.0L), 0.25L};
  for (int i = 0; i < 2000; ++i) values.push_back(i * 0.37L - 100);
  for (int i = 0; i < 40; ++i) values.push_back(values[i]);  // found again
  Net net;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string name = "N" + std::to_string(i);
    net.AddNeuron(name, 0);
    net.SetValue(name, values[i]);
  }
  for (const char separator : {'.', ','}) {
    NeuronList list;
    list.Rebuild(net, NeuronFilter{}, separator);
    ASSERT_EQ(list.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(list.rows()[i].value_text, NeuronValueText(values[i], separator)) << i;
    }
  }
}

// The name sort orders as byte strings: a prefix first, upper case before
// lower case, bytes past 127 last, names of the full 24 characters too.
TEST(NeuronListRebuildTest, TheNameSortOrdersNamesAsByteStrings) {
  std::vector<std::string> names = {"AB", "A", "B", "A_", "a", "Ab", "\xC3\xA9t\xC3\xA9", "A0",
                                    std::string(24, 'Z'), std::string(23, 'Z'), "", "9"};
  Net net;
  for (const std::string& name : names) net.AddNeuron(name, 0);
  NeuronList list;
  list.Rebuild(net, NeuronFilter{}, '.');
  list.ClickHeader(NeuronList::Column::kName, '.');
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Names(list), names);
}

// Neurons that share a name keep their Net order under the name sort.
TEST(NeuronListRebuildTest, TheNameSortKeepsNetOrderAmongEqualNames) {
  Net net;
  const char* const names[] = {"C", "A", "B"};
  for (int i = 0; i < 300; ++i) net.AddNeuron(names[i % 3], 0);
  NeuronList list;
  list.Rebuild(net, NeuronFilter{}, '.');
  for (int i = 0; i < 300; ++i) list.SetValueText(i, std::to_string(i));
  list.ClickHeader(NeuronList::Column::kName, '.');
  ASSERT_EQ(list.size(), 300u);
  for (std::size_t row = 0; row < 300; ++row) {
    const std::size_t group = row / 100, within = row % 100;
    const int net_position = static_cast<int>(within * 3 + (group + 1) % 3);
    EXPECT_EQ(list.rows()[row].name, names[(group + 1) % 3]) << row;
    EXPECT_EQ(list.rows()[row].value_text, std::to_string(net_position)) << row;
  }
}

// A rebuild writes over the rows of the one before: after a longer list, a
// shorter filtered one and the long one again, each is what a fresh list
// shows, names and texts and readings alike.
TEST(NeuronListRebuildTest, ARebuildShowsNothingOfTheOneBefore) {
  Net net;
  const char* const names[] = {"VARIMn0:x", "A_rather_long_name_of_24", "B", "VARIMn0:yy",
                               "SEQ1In"};
  for (int i = 0; i < 5; ++i) {
    net.AddNeuron(names[i], 0);
    net.SetValue(names[i], i == 1 ? 0 : CodeInt(i));
  }
  NeuronFilter only_seq;
  only_seq.texts[0] = "SEQ";
  NeuronFilter non_zero;
  non_zero.non_zero = true;
  NeuronList reused;
  for (const NeuronFilter& filter : {NeuronFilter{}, only_seq, non_zero, NeuronFilter{}}) {
    reused.Rebuild(net, filter, '.');
    NeuronList fresh;
    fresh.Rebuild(net, filter, '.');
    ASSERT_EQ(reused.size(), fresh.size());
    for (std::size_t row = 0; row < fresh.size(); ++row) {
      EXPECT_EQ(reused.rows()[row].name, fresh.rows()[row].name) << row;
      EXPECT_EQ(reused.rows()[row].value_text, fresh.rows()[row].value_text) << row;
      EXPECT_EQ(reused.DecodedText(row, '.'), fresh.DecodedText(row, '.')) << row;
    }
  }
}

}  // namespace
}  // namespace veldor
