#include "session/input_channels.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/codes.h"

namespace veldor {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in namespace veldor
// itself; inside the unnamed namespace below it would not be found, and a failed comparison would
// print raw bytes.
void PrintTo(const ScheduleEntry& e, std::ostream* os) {
  *os << "{" << e.label << ", " << e.start << ", " << e.cycle << ", " << e.value << "}";
}

namespace {

ScheduleEntry Entry(std::string label, std::string start, std::string cycle,
                    std::string value) {
  return {std::move(label), std::move(start), std::move(cycle), std::move(value)};
}

// The iterations 1..10 at which CheckIOChannels queues a value for an
// entry with these start and cycle texts.
std::vector<int> DueIterations(const char* start, const char* cycle) {
  InputChannels channels;
  channels.InsertNChannels(1);
  // EXPECT rather than ASSERT, because the fatal macros return without a value and so cannot be
  // used in a function that returns a vector.
  EXPECT_TRUE(channels.AddEntry(Entry("U1", start, cycle, "1"), '.'));
  std::vector<int> due;
  for (int t = 1; t <= 10; ++t) {
    // Nothing feeds the queue here, so it can only grow, and a larger count after the call means
    // that the entry was due at t.
    const std::size_t before = channels.queue(1)->Count();
    channels.CheckIOChannels(t);
    if (channels.queue(1)->Count() > before) due.push_back(t);
  }
  return due;
}

// Worked cases: start 5 with cycle 3 gives 5 and 8, the next one, 11, lying past the range tried.
// Start -1 with cycle 2 gives the odd iterations, since 1 - (-1) = 2 is already a multiple of 2.
TEST(CheckIOChannelsTest, DueRules) {
  struct Case {
    const char* start;
    const char* cycle;
    std::vector<int> due;
  } cases[] = {
      {"3", "0", {3}},
      {"3", "2", {3, 5, 7, 9}},
      {"5", "3", {5, 8}},
      {"3", "-2", {3, 5, 7, 9}},  // a negative cycle acts as its magnitude
      {"0", "0", {}},             // runs start at iteration 1
      {"-1", "0", {}},
      {"-1", "2", {1, 3, 5, 7, 9}},
      {"1", "1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DueIterations(c.start, c.cycle), c.due)
        << "start " << c.start << " cycle " << c.cycle;
  }
}

// AddEntry accepts all of these labels because it only asks that the label is not empty; the label
// is first read as a channel number in CheckIOChannels. U0 and U65 lie just outside the 64 slots
// on either side.
TEST(CheckIOChannelsTest, LabelNamesTheQueueAndOddLabelsAreNeverDue) {
  InputChannels channels;
  channels.InsertNChannels(12);
  for (const char* label : {"U12", "U0", "U65", "X1", "U", "u3", "U1x", "U-1"}) {
    ASSERT_TRUE(channels.AddEntry(Entry(label, "1", "0", "5"), '.')) << label;
  }
  channels.CheckIOChannels(1);
  // Goes through the whole array, not just the 12 channels announced, so that a value put into a
  // wrong queue would show.
  for (int k = 1; k <= channels.queue_slots(); ++k) {
    EXPECT_EQ(channels.ShowQueue(k), k == 12 ? "<5>" : "<empty queue>") << k;
  }
}

// At iteration 1 only the third entry is due and queues 7. At iteration 2 all three are due and
// are taken in schedule order, 5, 9, 7, which leaves 7;5;7 for channel 2 and 9 for channel 1.
TEST(CheckIOChannelsTest, EntriesDueTogetherQueueInScheduleOrder) {
  InputChannels channels;
  channels.InsertNChannels(2);
  ASSERT_TRUE(channels.AddEntry(Entry("U2", "2", "0", "5"), '.'));
  ASSERT_TRUE(channels.AddEntry(Entry("U1", "2", "0", "9"), '.'));
  ASSERT_TRUE(channels.AddEntry(Entry("U2", "1", "1", "7"), '.'));
  channels.CheckIOChannels(1);
  channels.CheckIOChannels(2);
  EXPECT_EQ(channels.ShowQueue(2), "<7;5;7>");
  EXPECT_EQ(channels.ShowQueue(1), "<9>");
}

// A net with the neurons of input channels 1..n of main block Mn0, every
// flag at |flag|.
void AddChannelNeurons(Net& net, int n, extended flag) {
  for (int k = 1; k <= n; ++k) {
    net.AddNeuron(ChannelValueNeuron("Mn0", k), 0);
    net.AddNeuron(ChannelFlagNeuron("Mn0", k), 0);
    net.SetValue(ChannelFlagNeuron("Mn0", k), flag);
  }
}

TEST(FeedInputChannelsTest, OneValuePerChannelAndOnlyWhileTheFlagIsOne) {
  Net net;
  AddChannelNeurons(net, 2, 1.0L);
  InputChannels channels;
  channels.InsertNChannels(2);
  // Two entries for the same channel and iteration leave two texts waiting, which is what shows
  // that one call feeds only the older one.
  ASSERT_TRUE(channels.AddEntry(Entry("U1", "1", "0", "0.5"), '.'));
  ASSERT_TRUE(channels.AddEntry(Entry("U1", "1", "0", "-3"), '.'));
  channels.CheckIOChannels(1);

  EXPECT_TRUE(channels.FeedInputChannels(net, "Mn0", '.'));
  EXPECT_EQ(net.GetValue("VARCMn0:IN1"), 0.5L);
  EXPECT_EQ(net.GetValue("VARCMn0:IN1Flg"), 0.0L);
  EXPECT_EQ(channels.ShowQueue(1), "<-3>");

  EXPECT_FALSE(channels.FeedInputChannels(net, "Mn0", '.'));  // flag 0
  // A hair below 1 must not open the channel: the flag is compared exactly, without tolerance.
  net.SetValue("VARCMn0:IN1Flg", 0.9999999999999L);
  EXPECT_FALSE(channels.FeedInputChannels(net, "Mn0", '.'));  // not exactly 1
  // Setting the flag back to 1 by hand does what the program does once it has consumed the value.
  net.SetValue("VARCMn0:IN1Flg", 1.0L);
  EXPECT_TRUE(channels.FeedInputChannels(net, "Mn0", '.'));
  EXPECT_EQ(net.GetValue("VARCMn0:IN1"), -3.0L);
  EXPECT_EQ(channels.ShowQueue(1), "<empty queue>");
  EXPECT_EQ(net.GetValue("VARCMn0:IN2"), 0.0L);  // nothing queued for U2
}

TEST(FeedInputChannelsTest, ReadsValueTextsWithTheSeparatorGiven) {
  struct Case {
    const char* text;
    char added_with;
    char fed_with;
    extended value;
  } cases[] = {
      {"0,25", ',', ',', 0.25L},
      {"0.25", '.', '.', 0.25L},
      {"1e2", '.', '.', 100.0L},
      {"0.25", '.', ',', 0.0L},  // the separator changed since: no number
      {"1,5", ',', '.', 0.0L},
      {"real:1", '.', ',', CodeReal(1.0L)},  // read again, the same value
      {"real:0.25", '.', ',', 0.0L},
  };
  for (const Case& c : cases) {
    Net net;
    AddChannelNeurons(net, 1, 1.0L);
    InputChannels channels;
    channels.InsertNChannels(1);
    ASSERT_TRUE(channels.AddEntry(Entry("U1", "1", "0", c.text), c.added_with));
    channels.CheckIOChannels(1);
    net.SetValue("VARCMn0:IN1", 7.0L);
    EXPECT_TRUE(channels.FeedInputChannels(net, "Mn0", c.fed_with)) << c.text;
    EXPECT_EQ(net.GetValue("VARCMn0:IN1"), c.value) << c.text;
  }
}

// The schedule and the queue keep a typed value as it was typed; only the
// feed encodes it, with the codings the program decodes it by.
TEST(FeedInputChannelsTest, TypedValuesAreQueuedAsTypedAndFedAsTheirCodes) {
  struct Case {
    const char* text;
    char separator;
    extended fed;
  } cases[] = {
      {"int:21", '.', CodeInt(21)},
      {"INT:-5", '.', CodeInt(-5)},
      {"real:2,5", ',', CodeReal(2.5L)},
      {"real:-1e3", '.', CodeReal(-1000.0L)},
      {"bool:true", '.', 1.0L},
      {"Bool:FALSE", '.', 0.0L},
  };
  for (const Case& c : cases) {
    Net net;
    AddChannelNeurons(net, 2, 1.0L);
    InputChannels channels;
    channels.InsertNChannels(2);
    ASSERT_TRUE(channels.AddEntry(Entry("U2", "1", "0", c.text), c.separator)) << c.text;
    EXPECT_EQ(channels.schedule().front().value, c.text);
    channels.CheckIOChannels(1);
    EXPECT_EQ(channels.ShowQueue(2), "<" + std::string(c.text) + ">");
    net.SetValue("VARCMn0:IN2", 7.0L);
    EXPECT_TRUE(channels.FeedInputChannels(net, "Mn0", c.separator)) << c.text;
    EXPECT_EQ(net.GetValue("VARCMn0:IN2"), c.fed) << c.text;
    EXPECT_EQ(net.GetValue("VARCMn0:IN2Flg"), 0.0L) << c.text;
    EXPECT_EQ(net.GetValue("VARCMn0:IN1"), 0.0L) << c.text;
  }
}

// Two separate reasons to hold a value back: channel 2 has no flag neuron, while channel 4 has
// both neurons and a flag of 1 but lies beyond the channel count of 2.
TEST(FeedInputChannelsTest, MissingFlagNeuronAndMissingChannelAreNeverFed) {
  Net net;
  AddChannelNeurons(net, 4, 1.0L);
  net.RemoveNeuron("VARCMn0:IN2Flg");
  InputChannels channels;
  channels.InsertNChannels(2);  // the program has two channels only
  ASSERT_TRUE(channels.AddEntry(Entry("U2", "1", "0", "5"), '.'));
  ASSERT_TRUE(channels.AddEntry(Entry("U4", "1", "0", "6"), '.'));
  channels.CheckIOChannels(1);
  EXPECT_FALSE(channels.FeedInputChannels(net, "Mn0", '.'));
  EXPECT_EQ(channels.ShowQueue(2), "<5>");
  EXPECT_EQ(channels.ShowQueue(4), "<6>");
  EXPECT_EQ(net.GetValue("VARCMn0:IN4"), 0.0L);
}

TEST(InsertNChannelsTest, EmptiesEveryQueueAndGrowsBeyondSixtyFour) {
  InputChannels channels;
  EXPECT_EQ(channels.queue_slots(), 64);
  channels.InsertNChannels(2);
  ASSERT_TRUE(channels.AddEntry(Entry("U1", "1", "0", "1"), '.'));
  // U64 is queued although the program has two channels, because CheckIOChannels goes by the array
  // size and not by the channel count.
  ASSERT_TRUE(channels.AddEntry(Entry("U64", "1", "0", "2"), '.'));
  channels.CheckIOChannels(1);
  channels.InsertNChannels(100);
  EXPECT_EQ(channels.channel_count(), 100);
  EXPECT_EQ(channels.queue_slots(), 100);
  EXPECT_EQ(channels.ShowQueue(1), "<empty queue>");
  EXPECT_EQ(channels.ShowQueue(64), "<empty queue>");
  EXPECT_EQ(channels.schedule().size(), 2u);  // the schedule stays

  ASSERT_TRUE(channels.AddEntry(Entry("U100", "1", "0", "3"), '.'));
  // The two older entries are due again here, since re-making the queues left the schedule alone;
  // only queue 100 is looked at.
  channels.CheckIOChannels(1);
  EXPECT_EQ(channels.ShowQueue(100), "<3>");
  EXPECT_EQ(channels.queue(101), nullptr);
  EXPECT_EQ(channels.queue(0), nullptr);
  EXPECT_EQ(channels.ShowQueue(101), "<empty queue>");

  // A negative count is taken as 0, and the array is expected back at its minimum of 64 slots
  // rather than at the 100 of the call before.
  channels.InsertNChannels(-1);
  EXPECT_EQ(channels.channel_count(), 0);
  EXPECT_EQ(channels.queue_slots(), 64);
}

TEST(InputScheduleTest, AddChecksTheTextsAndKeepsThemAsTyped) {
  struct Case {
    ScheduleEntry entry;
    char separator;
    bool added;
  } cases[] = {
      {Entry("U1", "3", "0", "0.5"), '.', true},
      {Entry("U1", " 3", "-2", "1,5"), ',', true},
      {Entry("", "3", "0", "1"), '.', false},     // no channel chosen
      {Entry("U1", "3.0", "0", "1"), '.', false},
      {Entry("U1", "3", "x", "1"), '.', false},
      {Entry("U1", "3", "0", "1,5"), '.', false},
      {Entry("U1", "3", "0", ""), '.', false},
      {Entry("U1", "3", "0", "int:42"), '.', true},
      {Entry("U1", "3", "0", "real:1,5"), ',', true},
      {Entry("U1", "3", "0", "bool:true"), '.', true},
      {Entry("U1", "3", "0", "int:4.5"), '.', false},
      {Entry("U1", "3", "0", "bool:maybe"), '.', false},
      {Entry("U1", "3", "0", "real:1e8"), '.', false},  // beyond what a neuron holds
  };
  for (const Case& c : cases) {
    InputChannels channels;
    EXPECT_EQ(channels.AddEntry(c.entry, c.separator), c.added) << c.entry.value;
    EXPECT_EQ(channels.schedule(),
              c.added ? std::vector<ScheduleEntry>{c.entry}
                      : std::vector<ScheduleEntry>{});
  }
}

TEST(InputScheduleTest, TakeEntryRemovesAndReturnsIt) {
  InputChannels channels;
  ASSERT_TRUE(channels.AddEntry(Entry("U1", "1", "0", "1"), '.'));
  ASSERT_TRUE(channels.AddEntry(Entry("U2", "2", "0", "2"), '.'));
  // With two entries the valid indices are 0 and 1, so 2 is the first one out of range; the next
  // check relies on this call having removed nothing.
  EXPECT_EQ(channels.TakeEntry(2), std::nullopt);
  EXPECT_EQ(channels.TakeEntry(0), Entry("U1", "1", "0", "1"));
  EXPECT_EQ(channels.schedule(),
            std::vector<ScheduleEntry>{Entry("U2", "2", "0", "2")});
}

// The cases run on one object, each sorting the order left by the one before, so their sequence
// matters for ties. Starting from a, b, c, column 1 would give b, c, a instead of c, b, a.
TEST(InputScheduleTest, SortsByColumn) {
  InputChannels channels;
  const ScheduleEntry a = Entry("U2", "10", "0", "2.5");
  const ScheduleEntry b = Entry("U10", "9", "1", "-1");
  const ScheduleEntry c = Entry("U1", "9", "0", "1e1");
  for (const ScheduleEntry& e : {a, b, c}) ASSERT_TRUE(channels.AddEntry(e, '.'));
  struct Case {
    int column;
    std::vector<ScheduleEntry> order;
  } cases[] = {
      {0, {c, b, a}},  // labels as texts: "U1" < "U10" < "U2"
      {1, {c, b, a}},  // 9, 9 (kept in the order before), 10 as numbers
      {2, {c, a, b}},
      {3, {b, a, c}},  // -1, 2.5, 10
  };
  for (const Case& k : cases) {
    channels.SortSchedule(k.column, '.');
    EXPECT_EQ(channels.schedule(), k.order) << "column " << k.column;
  }
}

// With a point as separator "2,5" is no number, so the pair compares as texts and "10" comes first
// because '1' < '2'.
TEST(InputScheduleTest, SortComparesTextsWhenANumberIsUnreadable) {
  InputChannels channels;
  const ScheduleEntry comma = Entry("U1", "1", "0", "2,5");  // no number with '.'
  const ScheduleEntry ten = Entry("U1", "1", "0", "10");
  ASSERT_TRUE(channels.AddEntry(ten, '.'));
  ASSERT_TRUE(channels.AddEntry(comma, ','));
  channels.SortSchedule(3, '.');
  EXPECT_EQ(channels.schedule(), (std::vector<ScheduleEntry>{ten, comma}));
  channels.SortSchedule(3, ',');  // now both are numbers: 2.5 < 10
  EXPECT_EQ(channels.schedule(), (std::vector<ScheduleEntry>{comma, ten}));
}

TEST(InputScheduleTest, TypedValuesSortByWhatTheyAreFedAs) {
  InputChannels channels;
  const ScheduleEntry ten = Entry("U1", "1", "0", "int:10");
  const ScheduleEntry three = Entry("U1", "1", "0", "int:3");
  const ScheduleEntry minus = Entry("U1", "1", "0", "int:-2");
  const ScheduleEntry code = Entry("U1", "1", "0", "0.5000000000005");  // int:5
  for (const ScheduleEntry& e : {ten, three, code, minus}) ASSERT_TRUE(channels.AddEntry(e, '.'));
  channels.SortSchedule(3, '.');
  EXPECT_EQ(channels.schedule(), (std::vector<ScheduleEntry>{minus, three, code, ten}));
}

// The last name shows the limit on length: with the minus sign it would have 25 characters, and it
// is cut to 24, losing the final "g".
TEST(ChannelNeuronsTest, NamesFollowTheMainBlock) {
  EXPECT_EQ(ChannelLabel(12), "U12");
  EXPECT_EQ(ChannelValueNeuron("Mn0", 2), "VARCMn0:IN2");
  EXPECT_EQ(ChannelFlagNeuron("Mn0", 2), "VARCMn0:IN2Flg");
  EXPECT_EQ(ChannelFlagNeuron("Mn1234567890", 64), "VARCMn1234567890:IN64Flg");
  EXPECT_EQ(ChannelFlagNeuron("Mn-1234567890", 64), "VARCMn-1234567890:IN64Fl");
}

}  // namespace
}  // namespace veldor
