/*
 * Checks the order of the stack, its reads at and past both ends, and the cutting of names.
 */
#include "symbols/name_stack.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace veldor {
namespace {

TEST(NameStackTest, PopsInReverseOrderOfPushes) {
  NameStack stack;
  for (const char* name : {"Mn0", "SEQ1", "PAR2"}) stack.Push(name);
  std::vector<std::string> popped;
  while (!stack.IsEmpty()) {
    popped.push_back(stack.Top());
    stack.Pop();
  }
  EXPECT_EQ(popped, (std::vector<std::string>{"PAR2", "SEQ1", "Mn0"}));
  EXPECT_EQ(stack.Count(), 0u);
}

TEST(NameStackTest, NthCountsFromTopAndStopsAtBottom) {
  NameStack stack;
  for (const char* name : {"Mn0", "SEQ1", "PAR2"}) stack.Push(name);
  const struct {
    std::size_t depth;
    // Depth 3 equals the count and is the first one past the bottom; it and 5 both give the bottom
    // element.
    const char* expected;
  } cases[] = {{0, "PAR2"}, {1, "SEQ1"}, {2, "Mn0"}, {3, "Mn0"}, {5, "Mn0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(stack.Nth(c.depth), c.expected) << "depth " << c.depth;
  }
  EXPECT_EQ(stack.Count(), 3u);
}

TEST(NameStackTest, EmptyStackReadsAreSafe) {
  NameStack stack;
  // Popping an empty stack must leave the count at 0 rather than wrap it.
  stack.Pop();
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_EQ(stack.Count(), 0u);
  EXPECT_EQ(stack.Top(), "");
  EXPECT_EQ(stack.Nth(0), "N/A");
  EXPECT_EQ(stack.Nth(7), "N/A");

  stack.Push("a");
  stack.Push("b");
  stack.Clear();
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_EQ(stack.Top(), "");
}

TEST(NameStackTest, PushCutsNamesTo24Characters) {
  NameStack stack;
  stack.Push("dummy exception handler block");
  // The 24th character is the space after "handler", and the cut keeps it.
  EXPECT_EQ(stack.Top(), "dummy exception handler ");
  stack.Push("");
  EXPECT_EQ(stack.Top(), "");
  // The pushed "" is an element like others: Top looks the same as on an empty stack, but the
  // count is 2.
  EXPECT_EQ(stack.Count(), 2u);
}

}  // namespace
}  // namespace veldor
