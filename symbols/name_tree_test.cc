/*
 * Checks lookup, growth and removal in the tree, with most weight on repeated names, where the
 * answer depends on pre-order and not on the order of additions. Several tests start from the tree
 * that ScopeTree builds; the others build their own to control the order.
 */
#include "symbols/name_tree.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace veldor {
namespace {

using Names = std::vector<std::string>;

// ROOT ─ Mn0 ─┬─ SEQ1 ─┬─ PAR2
//             │        └─ SEQ3
//             └─ FI:f
NameTree ScopeTree() {
  // Each parent is added before its children, because AddChild fails for an unknown parent. With
  // the root this makes six nodes.
  NameTree tree;
  EXPECT_TRUE(tree.AddChild("Mn0", "ROOT"));
  EXPECT_TRUE(tree.AddChild("SEQ1", "Mn0"));
  EXPECT_TRUE(tree.AddChild("PAR2", "SEQ1"));
  EXPECT_TRUE(tree.AddChild("SEQ3", "SEQ1"));
  EXPECT_TRUE(tree.AddChild("FI:f", "Mn0"));
  return tree;
}

TEST(NameTreeTest, StartsWithTheRootAlone) {
  NameTree tree;
  EXPECT_EQ(tree.Count(), 1u);
  EXPECT_TRUE(tree.Contains("ROOT"));
  // Names are compared with letter case, so "root" is not the root.
  EXPECT_FALSE(tree.Contains("root"));
  EXPECT_EQ(tree.ParentName("ROOT"), "NO_P");
  EXPECT_EQ(tree.ChildNames("ROOT"), Names{});
}

TEST(NameTreeTest, ParentsAndChildrenFollowTheAdditions) {
  NameTree tree = ScopeTree();
  EXPECT_EQ(tree.Count(), 6u);
  const struct {
    const char* name;
    bool contained;
    const char* parent;
  } cases[] = {{"Mn0", true, "ROOT"},   {"SEQ1", true, "Mn0"},
               {"PAR2", true, "SEQ1"},  {"SEQ3", true, "SEQ1"},
               {"FI:f", true, "Mn0"},   {"ROOT", true, "NO_P"},
               {"x", false, "NO_P"},    {"seq1", false, "NO_P"}};
  for (const auto& c : cases) {
    EXPECT_EQ(tree.Contains(c.name), c.contained) << c.name;
    EXPECT_EQ(tree.ParentName(c.name), c.parent) << c.name;
  }
  EXPECT_EQ(tree.ChildNames("Mn0"), (Names{"SEQ1", "FI:f"}));
  EXPECT_EQ(tree.ChildNames("SEQ1"), (Names{"PAR2", "SEQ3"}));
}

TEST(NameTreeTest, AddChildUnderAMissingParentChangesNothing) {
  NameTree tree = ScopeTree();
  EXPECT_FALSE(tree.AddChild("b", "a"));
  EXPECT_EQ(tree.Count(), 6u);
  EXPECT_FALSE(tree.Contains("b"));
}

TEST(NameTreeTest, RemoveSubtreeKeepsTheNodeAndCountsTheRemoved) {
  NameTree tree = ScopeTree();
  // PAR2 and SEQ3 go while SEQ1 stays, which takes the count from 6 to 4.
  EXPECT_EQ(tree.RemoveSubtree("SEQ1"), 2u);
  EXPECT_EQ(tree.Count(), 4u);
  EXPECT_TRUE(tree.Contains("SEQ1"));
  EXPECT_FALSE(tree.Contains("PAR2"));
  EXPECT_FALSE(tree.Contains("SEQ3"));
  EXPECT_EQ(tree.ChildNames("SEQ1"), Names{});

  EXPECT_EQ(tree.RemoveSubtree("nowhere"), 0u);
  // PAR2 went with the first removal, so it is now as unknown as "nowhere".
  EXPECT_EQ(tree.RemoveSubtree("PAR2"), 0u);
  EXPECT_EQ(tree.Count(), 4u);

  // Mn0, SEQ1 and FI:f are left to remove; the root stays and accepts new children.
  EXPECT_EQ(tree.RemoveSubtree("ROOT"), 3u);
  EXPECT_EQ(tree.Count(), 1u);
  EXPECT_TRUE(tree.AddChild("Mn1", "ROOT"));
  EXPECT_EQ(tree.ParentName("Mn1"), "ROOT");
}

// Names may repeat (two functions f in different scopes share "FI:f"); the
// first node in pre-order is the one meant, whatever the order of additions.
TEST(NameTreeTest, RepeatedNamesMeanTheFirstNodeInPreOrder) {
  NameTree tree;
  tree.AddChild("A", "ROOT");
  tree.AddChild("B", "A");
  tree.AddChild("C", "A");
  tree.AddChild("X", "C");
  tree.AddChild("X", "B");  // added later, but earlier in pre-order
  // The X under B has the path 0, 0, 0 and the one under C has 0, 1, 0, so the later addition is
  // found first.
  EXPECT_EQ(tree.ParentName("X"), "B");

  // Y goes under the X that lookup finds, the one in B.
  tree.AddChild("Y", "X");
  EXPECT_EQ(tree.ParentName("Y"), "X");
  EXPECT_EQ(tree.ChildNames("X"), (Names{"Y"}));
  EXPECT_EQ(tree.Count(), 7u);

  EXPECT_EQ(tree.RemoveSubtree("B"), 2u);  // X and Y under B
  // With the first X gone, the one under C moves up to be the node meant.
  EXPECT_EQ(tree.ParentName("X"), "C");
  EXPECT_FALSE(tree.Contains("Y"));

  // A child added after a removal again stands before later subtrees.
  tree.AddChild("X", "B");
  // B had lost all its children, so the new X takes position 0 there and again comes before the X
  // under C.
  EXPECT_EQ(tree.ParentName("X"), "B");
  EXPECT_EQ(tree.Count(), 6u);
}

TEST(NameTreeTest, AncestorComesBeforeItsNamesakeDescendant) {
  NameTree tree;
  tree.AddChild("F", "ROOT");
  tree.AddChild("F", "F");
  // The outer F has the path 0 and the inner one 0, 0; a prefix sorts first, so G lands beside the
  // inner F, not below it.
  tree.AddChild("G", "F");
  EXPECT_EQ(tree.ParentName("F"), "ROOT");
  EXPECT_EQ(tree.ChildNames("F"), (Names{"F", "G"}));
}

TEST(NameTreeTest, NamesAreCutTo255Characters) {
  NameTree tree;
  const std::string long_name(300, 'n');
  EXPECT_TRUE(tree.AddChild(long_name, "ROOT"));
  // The name looked up is cut in the same way as the stored one, so all 300 characters still
  // match; 254 characters are a different name.
  EXPECT_TRUE(tree.Contains(long_name));
  EXPECT_TRUE(tree.Contains(std::string(255, 'n')));
  EXPECT_FALSE(tree.Contains(std::string(254, 'n')));
  EXPECT_EQ(tree.ChildNames("ROOT"), (Names{std::string(255, 'n')}));
}

TEST(NameTreeTest, DoneRemovesEverythingUntilReset) {
  NameTree tree = ScopeTree();
  tree.Done();
  EXPECT_EQ(tree.Count(), 0u);
  EXPECT_FALSE(tree.Contains("ROOT"));
  // Even the root is gone, so there is no parent to add to.
  EXPECT_FALSE(tree.AddChild("Mn0", "ROOT"));
  EXPECT_EQ(tree.ParentName("Mn0"), "NO_P");
  EXPECT_EQ(tree.RemoveSubtree("ROOT"), 0u);

  tree.Reset();
  EXPECT_EQ(tree.Count(), 1u);
  EXPECT_TRUE(tree.AddChild("Mn0", "ROOT"));
  // Reset brings back only the root, not the nodes from before Done.
  EXPECT_FALSE(tree.Contains("SEQ1"));
}

}  // namespace
}  // namespace veldor
