#include "engine/list_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace veldor {
namespace {

std::vector<int> Contents(const ListArena<int>& arena, ListRef list) {
  const std::span<const int> view = arena.View(list);
  return {view.begin(), view.end()};
}

// Lists that grow, shrink and free their blocks while others reuse them
// must each keep exactly their own records, in order: checked against
// plain vectors after every operation, with both few and many lists (few
// lists reuse blocks all the time, many lists grow the arena's storage).
TEST(ListArenaTest, ListsKeepTheirRecordsThroughGrowthReuseAndRemoval) {
  for (const int lists : {3, 200}) {
    ListArena<int> arena;
    std::vector<ListRef> refs(lists);
    std::vector<std::vector<int>> model(lists);
    std::mt19937 random(lists);
    for (int step = 0; step < 20000; ++step) {
      const int i = static_cast<int>(random() % lists);
      const int op = static_cast<int>(random() % 10);
      if (op < 6) {
        arena.Push(refs[i], step);
        model[i].push_back(step);
      } else if (op < 8 && !model[i].empty()) {
        const auto at = static_cast<std::uint32_t>(random() % model[i].size());
        arena.EraseAt(refs[i], at);
        model[i].erase(model[i].begin() + at);
      } else if (op == 8) {
        const auto size = static_cast<std::uint32_t>(model[i].size() / 3);
        arena.Truncate(refs[i], size);
        model[i].resize(size);
      } else if (random() % 8 == 0) {
        arena.Release(refs[i]);
        model[i].clear();
      }
      ASSERT_EQ(Contents(arena, refs[i]), model[i]) << lists << " lists, step " << step;
    }
    for (int i = 0; i < lists; ++i) EXPECT_EQ(Contents(arena, refs[i]), model[i]) << i;
  }
}

// Hub lists outgrow big blocks, whose memory goes back to the system; a
// second hub then grows through the same blocks. Both keep their records,
// and so do the small lists made between them.
TEST(ListArenaTest, BigBlocksGivenBackAreReusedIntact) {
  ListArena<int> arena;
  ListRef hubs[2], small[50];
  std::vector<int> hub_model[2], small_model[50];
  for (int h = 0; h < 2; ++h) {
    for (int i = 0; i < 70000; ++i) {
      arena.Push(hubs[h], i * 3 + h);
      hub_model[h].push_back(i * 3 + h);
      if (i % 1000 == 0) {
        const int s = (i / 1000 + h * 7) % 50;
        arena.Push(small[s], i);
        small_model[s].push_back(i);
      }
    }
  }
  for (int h = 0; h < 2; ++h) EXPECT_EQ(Contents(arena, hubs[h]), hub_model[h]) << h;
  for (int s = 0; s < 50; ++s) EXPECT_EQ(Contents(arena, small[s]), small_model[s]) << s;
  arena.Truncate(hubs[0], 20000);
  hub_model[0].resize(20000);
  EXPECT_EQ(Contents(arena, hubs[0]), hub_model[0]);
}

// Records edited in place stay edited, and Clear forgets every list.
TEST(ListArenaTest, EditsStayAndClearStartsAgain) {
  ListArena<int> arena;
  ListRef a, b;
  for (int i = 0; i < 5; ++i) arena.Push(a, i);
  arena.Push(b, 10);
  for (int& x : arena.Edit(a)) x *= 2;
  EXPECT_EQ(Contents(arena, a), (std::vector<int>{0, 2, 4, 6, 8}));
  EXPECT_EQ(Contents(arena, b), (std::vector<int>{10}));
  arena.Clear();
  ListRef c;
  arena.Push(c, 7);
  EXPECT_EQ(Contents(arena, c), (std::vector<int>{7}));
}

}  // namespace
}  // namespace veldor
