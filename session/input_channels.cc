#include "session/input_channels.h"

#include <cstdlib>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "naming/channel_names.h"
#include "session/input_value.h"
#include "session/number_reading.h"

namespace veldor {
namespace {

const std::string& Column(const ScheduleEntry& entry, int column) {
  switch (column) {
    case 0: return entry.label;
    case 1: return entry.start;
    case 2: return entry.cycle;
    default: return entry.value;
  }
}

// The number a text of |column| sorts by. A typed value sorts by the
// activation it is fed as, which orders the values of one type by value
// (int:3 before int:10).
std::optional<double> SortKey(const std::string& text, int column, char separator) {
  if (column == 3 && IsTypedInputValue(text)) {
    const std::optional<extended> activation = ReadInputValue(text, separator).activation;
    if (!activation) return std::nullopt;
    return static_cast<double>(*activation);
  }
  return ReadDouble(text, separator);
}

bool ComesBefore(const ScheduleEntry& a, const ScheduleEntry& b, int column,
                 char separator) {
  const std::string& x = Column(a, column);
  const std::string& y = Column(b, column);
  if (column == 0) return x < y;
  const std::optional<double> u = SortKey(x, column, separator);
  const std::optional<double> v = SortKey(y, column, separator);
  if (u && v) return *u < *v;
  return x < y;
}

}  // namespace

std::optional<int> ChannelOfLabel(std::string_view label) {
  const std::optional<std::string_view> number = ChannelLabelNumber(label);
  if (!number) return std::nullopt;
  return ReadInteger(*number);
}

std::string ChannelValueNeuron(std::string_view main_block, int channel) {
  return ChannelKey(main_block, ChannelDirection::kIn, channel);
}

std::string ChannelFlagNeuron(std::string_view main_block, int channel) {
  return ChannelFlag(main_block, ChannelDirection::kIn, channel);
}

InputChannels::InputChannels() : queues_(kMinQueueSlots, InputQueue(timetable_.values())) {}

void InputChannels::InsertNChannels(int channels) {
  channel_count_ = std::max(0, channels);
  queues_.assign(std::max(kMinQueueSlots, channel_count_), InputQueue(timetable_.values()));
  waiting_ = 0;
}

const InputQueue* InputChannels::queue(int channel) const {
  if (channel < 1 || channel > queue_slots()) return nullptr;
  return &queues_[channel - 1];
}

std::string InputChannels::ShowQueue(int channel) const {
  const InputQueue* q = queue(channel);
  return q ? q->Show() : std::string(TextQueue::kEmptyText);
}

void InputChannels::CheckIOChannels(int iteration) {
  for (const std::uint32_t index : timetable_.DueAt(iteration, queue_slots())) {
    const ScheduledInput& input = timetable_[index];
    queues_[input.channel - 1].Enqueue(input.value);
    if (input.channel <= channel_count_) ++waiting_;
  }
}

std::optional<std::int64_t> InputChannels::NextDue(std::int64_t from) const {
  return timetable_.NextDue(from, queue_slots());
}

const InputChannels::ChannelSlots& InputChannels::SlotsIn(const NetView& net,
                                                          std::string_view main_block) const {
  if (slots_.version != net.topology_version() || slots_.main_block != main_block ||
      slots_.flag.size() != static_cast<std::size_t>(channel_count_)) {
    slots_.version = net.topology_version();
    slots_.main_block = std::string(main_block);
    slots_.value.clear();
    slots_.flag.clear();
    for (int k = 1; k <= channel_count_; ++k) {
      slots_.value.push_back(net.Find(ChannelValueNeuron(main_block, k)));
      slots_.flag.push_back(net.Find(ChannelFlagNeuron(main_block, k)));
    }
  }
  return slots_;
}

// A missing flag neuron reads -255, so its channel is never ready.
bool InputChannels::Ready(const NetView& net, const ChannelSlots& slots, int channel) const {
  const NetView::Id flag = slots.flag[channel - 1];
  return flag != NetView::kNone && net.value(flag) == 1.0L;
}

bool InputChannels::CouldFeed(const Net& net, std::string_view main_block) const {
  if (waiting_ == 0) return false;
  const NetView view(net);
  const ChannelSlots& slots = SlotsIn(view, main_block);
  for (int k = 1; k <= channel_count_; ++k) {
    if (!queues_[k - 1].IsEmpty() && Ready(view, slots, k)) return true;
  }
  return false;
}

// Only channels with something queued are looked at: a program with many
// channels and little input must not pay for every channel each iteration.
bool InputChannels::FeedInputChannels(Net& net, std::string_view main_block,
                                      char decimal_separator) {
  if (waiting_ == 0) return false;
  const NetView view(net);
  const ChannelSlots& slots = SlotsIn(view, main_block);
  bool moved = false;
  for (int k = 1; k <= channel_count_; ++k) {
    InputQueue& waiting = queues_[k - 1];
    if (waiting.IsEmpty() || !Ready(view, slots, k)) continue;
    const extended value = *waiting.Dequeue(decimal_separator);
    if (slots.value[k - 1] != NetView::kNone) net.SetSlotValue(slots.value[k - 1], value);
    net.SetSlotValue(slots.flag[k - 1], 0.0L);
    --waiting_;
    moved = true;
  }
  return moved;
}

bool InputChannels::AddEntry(const ScheduleEntry& entry, char decimal_separator) {
  if (entry.label.empty() || !ReadInteger(entry.start) ||
      !ReadInteger(entry.cycle) ||
      !ReadInputValue(entry.value, decimal_separator).activation) {
    return false;
  }
  schedule_.push_back(entry);
  timetable_.Add(entry, decimal_separator);
  return true;
}

std::optional<ScheduleEntry> InputChannels::TakeEntry(std::size_t index) {
  if (index >= schedule_.size()) return std::nullopt;
  ScheduleEntry entry = std::move(schedule_[index]);
  schedule_.erase(schedule_.begin() + static_cast<std::ptrdiff_t>(index));
  timetable_.Erase(index);
  return entry;
}

void InputChannels::SortSchedule(int column, char decimal_separator) {
  // Mixed numeric and text comparison is not a strict weak order, which the
  // library sorts require; a plain insertion sort stays well-defined (and
  // stable) with any comparison, and schedules are short.
  for (std::size_t i = 1; i < schedule_.size(); ++i) {
    std::size_t j = i;
    while (j > 0 && ComesBefore(schedule_[j], schedule_[j - 1], column,
                                decimal_separator)) {
      std::swap(schedule_[j], schedule_[j - 1]);
      timetable_.Swap(j, j - 1);
      --j;
    }
  }
}

}  // namespace veldor
