/*
 * Checks the order of the list and, above all, that its hash index still agrees with it after
 * removals, with repeated names and after clearing.
 */
#include "symbols/name_list.h"

#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace veldor {
namespace {

using Names = std::vector<std::string>;

TEST(NameListTest, RemoveFirstTakesTheMostRecentInsertion) {
  NameList list;
  for (const char* name : {"e1", "e2", "e3"}) list.InsertFront(name);
  EXPECT_EQ(list.Names(), (Names{"e3", "e2", "e1"}));
  Names taken;
  // The loop ends when RemoveFirst returns nullopt for the emptied list.
  while (std::optional<std::string> name = list.RemoveFirst()) {
    taken.push_back(*name);
  }
  EXPECT_EQ(taken, (Names{"e3", "e2", "e1"}));
  EXPECT_TRUE(list.IsEmpty());
}

TEST(NameListTest, RemoveTakesOutOnlyTheFirstEqualElement) {
  NameList list;
  for (const char* name : {"x", "y", "x"}) list.InsertFront(name);
  EXPECT_EQ(list.Count(), 3u);

  // The list is x, y, x; taking the front copy leaves y, x, whereas taking the older one would
  // leave x, y.
  EXPECT_TRUE(list.Remove("x"));
  EXPECT_EQ(list.Names(), (Names{"y", "x"}));
  EXPECT_TRUE(list.Contains("x"));

  EXPECT_FALSE(list.Remove("z"));
  EXPECT_EQ(list.Names(), (Names{"y", "x"}));

  EXPECT_TRUE(list.Remove("x"));
  EXPECT_FALSE(list.Contains("x"));
  EXPECT_EQ(list.Names(), (Names{"y"}));
}

// After RemoveFirst the index must still hold the older "a" behind "b", and Remove must then erase
// exactly that element.
TEST(NameListTest, RemoveFirstKeepsOtherCopiesFindable) {
  NameList list;
  list.InsertFront("a");
  list.InsertFront("b");
  list.InsertFront("a");
  EXPECT_EQ(list.RemoveFirst(), "a");
  EXPECT_TRUE(list.Contains("a"));
  EXPECT_TRUE(list.Remove("a"));
  EXPECT_FALSE(list.Contains("a"));
  EXPECT_EQ(list.Names(), (Names{"b"}));
}

TEST(NameListTest, NamesAreEqualOnTheirFirst24Characters) {
  NameList list;
  // The letters a to x are exactly 24, so the suffixes are cut off and all three long names are
  // equal. The 23-letter name is shorter than the cut and stays different.
  list.InsertFront("abcdefghijklmnopqrstuvwx_first");
  EXPECT_EQ(list.Names(), (Names{"abcdefghijklmnopqrstuvwx"}));
  EXPECT_TRUE(list.Contains("abcdefghijklmnopqrstuvwx_second"));
  EXPECT_FALSE(list.Contains("abcdefghijklmnopqrstuvw"));
  EXPECT_TRUE(list.Remove("abcdefghijklmnopqrstuvwx_third"));
  EXPECT_TRUE(list.IsEmpty());
}

TEST(NameListTest, EmptyListReadsAreSafe) {
  NameList list;
  EXPECT_EQ(list.RemoveFirst(), std::nullopt);
  EXPECT_FALSE(list.Remove("e"));
  EXPECT_FALSE(list.Contains("e"));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Count(), 0u);

  list.InsertFront("e");
  // Clear has to empty the index as well, or Contains would still find "e".
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_FALSE(list.Contains("e"));
  EXPECT_EQ(list.RemoveFirst(), std::nullopt);
}

}  // namespace
}  // namespace veldor
