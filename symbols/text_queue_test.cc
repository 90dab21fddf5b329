/*
 * Checks the queue's order, its two cuts, its answers when empty and the text Show builds. Each
 * test fills a queue of its own, so no state passes between them.
 */
#include "symbols/text_queue.h"

#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace veldor {
namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(TextQueueTest, DequeuesInOrderOfEnqueues) {
  TextQueue queue;
  for (const char* text : {"5", "7", "0.5"}) queue.Enqueue(text);
  EXPECT_EQ(queue.Count(), 3u);
  std::vector<std::string> taken;
  // The loop ends on nullopt, not on an empty text, since the condition tests whether the optional
  // holds a value.
  while (std::optional<std::string> text = queue.Dequeue()) {
    taken.push_back(*text);
  }
  EXPECT_EQ(taken, (std::vector<std::string>{"5", "7", "0.5"}));
  EXPECT_TRUE(queue.IsEmpty());
}

TEST(TextQueueTest, TextsAreCutOnEntryAndOnDequeue) {
  TextQueue queue;
  queue.Enqueue("123456");
  queue.Enqueue(std::string(300, 'x'));
  // The short cut drops "456" for good: the next Dequeue gives the second text, not the rest of
  // the first.
  EXPECT_EQ(queue.Dequeue(3), "123");
  EXPECT_EQ(queue.Dequeue(), std::string(255, 'x'));
}

TEST(TextQueueTest, EmptyQueueReadsAreSafe) {
  TextQueue queue;
  EXPECT_EQ(queue.Dequeue(), std::nullopt);
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(queue.Count(), 0u);
  EXPECT_EQ(queue.Show(), "<empty queue>");

  // Something is queued first so that Clear has an element to remove.
  queue.Enqueue("1");
  queue.Clear();
  EXPECT_EQ(queue.Dequeue(), std::nullopt);
  EXPECT_EQ(queue.Show(), "<empty queue>");
}

TEST(TextQueueTest, ShowJoinsTextsWithinTheTextCapacity) {
  // With "<" before it and ";" after it, a text of 253 characters fills exactly 255.
  const std::string t253(253, 'a');
  const struct {
    std::vector<std::string> texts;
    std::string expected;
  } cases[] = {
      {{"5", "7", "0.5"}, "<5;7;0.5>"},
      {{"x"}, "<x>"},
      {{""}, "<>"},
      // Exactly 255 characters with the last ";": nothing is dropped.
      {{t253}, "<" + t253 + ">"},
      // Full after the first text: the second is dropped whole.
      {{t253, "x"}, "<" + t253 + ">"},
      {{std::string(255, 'b')}, "<" + std::string(253, 'b') + ">"},
      {std::vector<std::string>(26, "abcdefghi"),
       "<" + Repeat("abcdefghi;", 25) + "abc>"},
  };
  // In the last case "<" and 25 texts of ten characters with their ';' take 251; the 26th has room
  // for "abcd", and its 'd' becomes '>'.
  for (const auto& c : cases) {
    TextQueue queue;
    for (const std::string& text : c.texts) queue.Enqueue(text);
    EXPECT_EQ(queue.Show(), c.expected);
    EXPECT_LE(queue.Show().size(), 255u);
    EXPECT_EQ(queue.Count(), c.texts.size()) << "Show must not consume";
  }
}

}  // namespace
}  // namespace veldor
