#include "session/input_timetable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/codes.h"
#include "session/input_channels.h"

namespace veldor {
namespace {

ScheduleEntry Entry(std::string label, std::string start, std::string cycle,
                    std::string value = "1") {
  return {std::move(label), std::move(start), std::move(cycle), std::move(value)};
}

// The schedule the tables below read: index, label, start, cycle.
InputTimetable Schedule() {
  InputTimetable table;
  for (const ScheduleEntry& e : {
           Entry("U1", "3", "0"),    // 0: once, at 3
           Entry("U2", "3", "2"),    // 1: 3, 5, 7, ...
           Entry("U1", "-1", "2"),   // 2: 1, 3, 5, ... (started before the run)
           Entry("U3", "5", "-3"),   // 3: 5, 8, 11, ... (a negative cycle)
           Entry("U1", "0", "0"),    // 4: before the first iteration: never
           Entry("X1", "1", "1"),    // 5: no channel: never
           Entry("U65", "1", "1"),   // 6: beyond 64 queue slots: never here
           Entry("U1", "x", "1"),    // 7: no whole start: never
           Entry("U4", "2147483647", "0"),  // 8: the last iteration there is
       }) {
    table.Add(e, '.');
  }
  return table;
}

TEST(InputTimetableTest, DueEntriesFollowTheIterationsAskedAbout) {
  struct Step {
    std::int64_t iteration;
    std::vector<std::uint32_t> due;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"every iteration",
       {{1, {2}}, {2, {}}, {3, {0, 1, 2}}, {4, {}}, {5, {1, 2, 3}}, {6, {}}, {7, {1, 2}},
        {8, {3}}}},
      {"a quiet stretch skipped keeps every cycle's phase",
       {{1, {2}}, {10, {}}, {11, {1, 2, 3}}, {14, {3}}, {15, {1, 2}}}},
      {"a skip onto a due iteration",
       {{2, {}}, {8, {3}}, {9, {1, 2}}}},
      {"a run that starts again is due again from its start",
       {{1, {2}}, {3, {0, 1, 2}}, {5, {1, 2, 3}}, {1, {2}}, {3, {0, 1, 2}}}},
      {"the same iteration twice queues twice",
       {{3, {0, 1, 2}}, {3, {0, 1, 2}}, {4, {}}}},
      {"iterations before the first", {{-3, {}}, {-1, {2}}, {0, {4}}, {1, {2}}}},
      {"the largest start", {{2147483646, {}}, {2147483647, {1, 2, 8}}}},
  };
  for (const Case& c : cases) {
    InputTimetable table = Schedule();
    for (const Step& step : c.steps) {
      EXPECT_EQ(table.DueAt(step.iteration, 64), step.due)
          << c.what << ", iteration " << step.iteration;
    }
  }
}

// Entries due thousands of iterations ahead, walked to one iteration after
// the other, and asked for next from each.
TEST(InputTimetableTest, EntriesDueFarAheadComeInTime) {
  InputTimetable table;
  table.Add(Entry("U1", "1500", "0"), '.');  // 0
  table.Add(Entry("U1", "2", "2500"), '.');  // 1
  table.Add(Entry("U1", "7", "1024"), '.');  // 2: the wheel's own span
  std::vector<std::pair<std::int64_t, std::vector<std::uint32_t>>> seen;
  std::vector<std::int64_t> next;
  for (std::int64_t t = 1; t <= 6000; ++t) {
    const std::vector<std::uint32_t> due = table.DueAt(t, 64);
    if (!due.empty()) {
      seen.emplace_back(t, due);
      next.push_back(*table.NextDue(t + 1, 64));
    }
  }
  const std::vector<std::pair<std::int64_t, std::vector<std::uint32_t>>> expected = {
      {2, {1}},    {7, {2}},    {1031, {2}}, {1500, {0}}, {2055, {2}}, {2502, {1}},
      {3079, {2}}, {4103, {2}}, {5002, {1}}, {5127, {2}},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(next, (std::vector<std::int64_t>{7, 1031, 1500, 2055, 2502, 3079, 4103, 5002, 5127,
                                             6151}));
}

TEST(InputTimetableTest, NextDueFromWhereverItIsAsked) {
  InputTimetable table = Schedule();
  struct Case {
    std::optional<std::int64_t> checked;  // DueAt first, when set
    std::int64_t from;
    std::optional<std::int64_t> next;
  } cases[] = {
      {std::nullopt, 1, 1}, {1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {std::nullopt, 6, 7},
      {std::nullopt, 9, 9}, {8, 9, 9},  {std::nullopt, 1000, 1001},
  };
  for (const Case& c : cases) {
    if (c.checked) table.DueAt(*c.checked, 64);
    EXPECT_EQ(table.NextDue(c.from, 64), c.next) << "from " << c.from;
  }
  InputTimetable once;
  once.Add(Entry("U1", "4", "0"), '.');
  EXPECT_EQ(once.NextDue(1, 64), 4);
  once.DueAt(4, 64);
  EXPECT_EQ(once.NextDue(5, 64), std::nullopt);
  EXPECT_EQ(once.NextDue(2, 64), 4);
}

TEST(InputTimetableTest, QueueSlotsDecideWhichChannelsCount) {
  InputTimetable table = Schedule();
  EXPECT_EQ(table.DueAt(1, 64), (std::vector<std::uint32_t>{2}));
  EXPECT_EQ(table.DueAt(2, 100), (std::vector<std::uint32_t>{6}));
  EXPECT_EQ(table.DueAt(3, 2), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(table.DueAt(4, 1), (std::vector<std::uint32_t>{}));
  EXPECT_EQ(table.DueAt(5, 1), (std::vector<std::uint32_t>{2}));
  EXPECT_EQ(table.NextDue(6, 0), std::nullopt);
}

TEST(InputTimetableTest, EntriesDueTogetherComeInScheduleOrderAfterEdits) {
  InputTimetable table;
  for (int i = 0; i < 300; ++i) {
    table.Add(Entry("U1", std::to_string(1 + i % 3), std::to_string(i % 5)), '.');
  }
  auto expected_at = [&](std::int64_t t) {
    std::vector<std::uint32_t> due;
    for (std::uint32_t i = 0; i < table.size(); ++i) {
      if (FirstDueFrom(table[i], t) == t) due.push_back(i);
    }
    return due;
  };
  for (std::int64_t t = 1; t <= 12; ++t) {
    const std::vector<std::uint32_t> want = expected_at(t);
    EXPECT_EQ(table.DueAt(t, 64), want) << "iteration " << t;
    if (t == 4) table.Erase(0);  // every index after it moves up
    if (t == 8) table.Swap(5, 200);
  }
}

TEST(ScheduledInputTest, ReadsEachTextOnce) {
  struct Case {
    ScheduleEntry entry;
    char separator;
    int channel;
    bool timed;
    std::int64_t start, period;
    std::optional<extended> activation;
  } cases[] = {
      {Entry("U12", "3", "-7", "int:2"), '.', 12, true, 3, 7, CodeInt(2)},
      {Entry("U1", " 3", "0", "1,5"), ',', 1, true, 3, 0, 1.5L},
      {Entry("U1x", "3", "0", "1"), '.', 0, true, 3, 0, 1.0L},
      {Entry("U1", "3.5", "0", "1"), '.', 1, false, 0, 0, 1.0L},
      {Entry("U1", "3", "0", "bool:maybe"), '.', 1, true, 3, 0, std::nullopt},
      {Entry("U1", "3", "0", "0.25"), ',', 1, true, 3, 0, std::nullopt},
  };
  QueuedValues store;
  for (const Case& c : cases) {
    const ScheduledInput input = ReadScheduledInput(c.entry, c.separator, store);
    EXPECT_EQ(input.channel, c.channel) << c.entry.label;
    EXPECT_EQ(input.timed, c.timed) << c.entry.start;
    if (c.timed) {
      EXPECT_EQ(input.start, c.start) << c.entry.start;
      EXPECT_EQ(input.period, c.period) << c.entry.cycle;
    }
    ASSERT_EQ(input.value + 1, store.size());
    EXPECT_EQ(store[input.value].value.activation, c.activation) << c.entry.value;
    EXPECT_EQ(store[input.value].text, c.entry.value);
  }
}

// --- the channels over the timetable -------------------------------------------

void AddChannelNeurons(Net& net, int n) {
  for (int k = 1; k <= n; ++k) {
    net.AddNeuron(ChannelValueNeuron("Mn0", k), 0);
    net.AddNeuron(ChannelFlagNeuron("Mn0", k), 0);
    net.SetValue(ChannelFlagNeuron("Mn0", k), 1.0L);
  }
}

TEST(InputChannelsSlotsTest, FeedsFollowTheNetTheyAreGiven) {
  InputChannels channels;
  channels.InsertNChannels(2);
  ASSERT_TRUE(channels.AddEntry(Entry("U2", "1", "1", "0.25"), '.'));
  // Two nets with the same names in other places: the slots found in one
  // are no slots of the other.
  Net first;
  AddChannelNeurons(first, 2);
  Net second;
  second.AddNeuron("padding", 0);
  AddChannelNeurons(second, 2);
  channels.CheckIOChannels(1);
  EXPECT_TRUE(channels.FeedInputChannels(first, "Mn0", '.'));
  channels.CheckIOChannels(2);
  EXPECT_TRUE(channels.FeedInputChannels(second, "Mn0", '.'));
  for (Net* net : {&first, &second}) {
    EXPECT_EQ(net->GetValue("VARCMn0:IN2"), 0.25L);
    EXPECT_EQ(net->GetValue("VARCMn0:IN2Flg"), 0.0L);
    EXPECT_EQ(net->GetValue("VARCMn0:IN1Flg"), 1.0L);
  }
  EXPECT_EQ(second.GetValue("padding"), 0.0L);

  // The same net changing shape between feeds: a removed value neuron
  // takes nothing, its flag still drops; a neuron added in front changes
  // no name's meaning.
  first.SetValue("VARCMn0:IN2Flg", 1.0L);
  first.RemoveNeuron("VARCMn0:IN2");
  channels.CheckIOChannels(3);
  EXPECT_TRUE(channels.FeedInputChannels(first, "Mn0", '.'));
  EXPECT_EQ(first.GetValue("VARCMn0:IN2Flg"), 0.0L);
  first.AddNeuron("VARCMn0:IN2", 0);
  first.SetValue("VARCMn0:IN2Flg", 1.0L);
  channels.CheckIOChannels(4);
  EXPECT_TRUE(channels.FeedInputChannels(first, "Mn0", '.'));
  EXPECT_EQ(first.GetValue("VARCMn0:IN2"), 0.25L);

  // Another main block names other neurons.
  channels.CheckIOChannels(5);
  first.SetValue("VARCMn0:IN2Flg", 1.0L);
  EXPECT_FALSE(channels.CouldFeed(first, "Mn1"));
  EXPECT_FALSE(channels.FeedInputChannels(first, "Mn1", '.'));
  EXPECT_TRUE(channels.CouldFeed(first, "Mn0"));
  EXPECT_TRUE(channels.FeedInputChannels(first, "Mn0", '.'));
}

// A program with one input channel, its flag up.
struct OneChannel {
  OneChannel() {
    AddChannelNeurons(net, 1);
    channels.InsertNChannels(1);
  }
  Net net;
  InputChannels channels;
};

TEST(InputChannelsSlotsTest, ValuesQueuedForChannelsTheProgramLacksNeverHoldUpTheFeed) {
  OneChannel program;
  Net& net = program.net;
  InputChannels& channels = program.channels;
  ASSERT_TRUE(channels.AddEntry(Entry("U5", "1", "1", "9"), '.'));
  ASSERT_TRUE(channels.AddEntry(Entry("U1", "2", "0", "3"), '.'));
  channels.CheckIOChannels(1);
  EXPECT_FALSE(channels.CouldFeed(net, "Mn0"));
  EXPECT_FALSE(channels.FeedInputChannels(net, "Mn0", '.'));
  channels.CheckIOChannels(2);
  EXPECT_TRUE(channels.CouldFeed(net, "Mn0"));
  EXPECT_TRUE(channels.FeedInputChannels(net, "Mn0", '.'));
  EXPECT_EQ(net.GetValue("VARCMn0:IN1"), 3.0L);
  EXPECT_EQ(channels.ShowQueue(5), "<9;9>");
  EXPECT_EQ(channels.ShowQueue(1), "<empty queue>");
}

// Queued values stay as they were queued whatever becomes of their entries;
// a queue too long to show whole shows its first values.
TEST(InputChannelsSlotsTest, QueuedValuesOutliveTheirEntries) {
  OneChannel program;
  Net& net = program.net;
  InputChannels& channels = program.channels;
  ASSERT_TRUE(channels.AddEntry(Entry("U1", "1", "1", "0.25"), '.'));
  ASSERT_TRUE(channels.AddEntry(Entry("U1", "2", "0", "int:7"), '.'));
  channels.CheckIOChannels(1);
  channels.CheckIOChannels(2);
  EXPECT_EQ(channels.TakeEntry(0), Entry("U1", "1", "1", "0.25"));
  ASSERT_TRUE(channels.AddEntry(Entry("U1", "3", "0", "0.75"), '.'));
  channels.SortSchedule(3, '.');
  channels.CheckIOChannels(3);
  EXPECT_EQ(channels.ShowQueue(1), "<0.25;0.25;int:7;0.75>");
  std::vector<extended> fed;
  for (int i = 0; i < 4; ++i) {
    net.SetValue("VARCMn0:IN1Flg", 1.0L);
    ASSERT_TRUE(channels.FeedInputChannels(net, "Mn0", '.'));
    fed.push_back(net.GetValue("VARCMn0:IN1"));
  }
  EXPECT_EQ(fed, (std::vector<extended>{0.25L, 0.25L, CodeInt(7), 0.75L}));

  for (int t = 4; t < 400; ++t) {
    ASSERT_TRUE(channels.AddEntry(Entry("U1", std::to_string(t), "0", std::to_string(t)), '.'));
    channels.CheckIOChannels(t);
  }
  const std::string shown = channels.ShowQueue(1);
  EXPECT_EQ(shown.size(), 255u);
  EXPECT_EQ(shown.substr(0, 12), "<4;5;6;7;8;9");
  EXPECT_EQ(shown.back(), '>');
}

}  // namespace
}  // namespace veldor
