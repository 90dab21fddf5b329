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

bool IsDue(const ScheduleEntry& entry, int iteration) {
  const std::optional<std::int32_t> start = ReadInteger(entry.start);
  const std::optional<std::int32_t> cycle = ReadInteger(entry.cycle);
  if (!start || !cycle) return false;
  // 64 bits: the difference of two 32-bit values must not overflow.
  const std::int64_t since = std::int64_t{iteration} - *start;
  if (*cycle == 0) return since == 0;
  return since >= 0 && since % *cycle == 0;
}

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

InputChannels::InputChannels() : queues_(kMinQueueSlots) {}

void InputChannels::InsertNChannels(int channels) {
  channel_count_ = std::max(0, channels);
  queues_.assign(std::max(kMinQueueSlots, channel_count_), TextQueue());
}

const TextQueue* InputChannels::queue(int channel) const {
  if (channel < 1 || channel > queue_slots()) return nullptr;
  return &queues_[channel - 1];
}

std::string InputChannels::ShowQueue(int channel) const {
  const TextQueue* q = queue(channel);
  return q ? q->Show() : std::string(TextQueue::kEmptyText);
}

void InputChannels::CheckIOChannels(int iteration) {
  for (const ScheduleEntry& entry : schedule_) {
    const std::optional<int> channel = ChannelOfLabel(entry.label);
    if (!channel || !queue(*channel) || !IsDue(entry, iteration)) continue;
    queues_[*channel - 1].Enqueue(entry.value);
  }
}

std::optional<std::int64_t> InputChannels::NextDue(std::int64_t from) const {
  std::optional<std::int64_t> next;
  for (const ScheduleEntry& entry : schedule_) {
    const std::optional<int> channel = ChannelOfLabel(entry.label);
    const std::optional<std::int32_t> start = ReadInteger(entry.start);
    const std::optional<std::int32_t> cycle = ReadInteger(entry.cycle);
    if (!channel || !queue(*channel) || !start || !cycle) continue;
    std::optional<std::int64_t> due;
    if (*cycle == 0) {
      if (*start >= from) due = *start;
    } else {
      const std::int64_t period = std::abs(std::int64_t{*cycle});
      due = *start >= from ? std::int64_t{*start}
                           : *start + (from - *start + period - 1) / period * period;
    }
    if (due && (!next || *due < *next)) next = due;
  }
  return next;
}

bool InputChannels::CouldFeed(const Net& net, std::string_view main_block) const {
  for (int k = 1; k <= channel_count_; ++k) {
    if (!queues_[k - 1].IsEmpty() && net.GetValue(ChannelFlagNeuron(main_block, k)) == 1.0L) {
      return true;
    }
  }
  return false;
}

// Only channels with something queued are looked at: a program with many
// channels and little input must not pay for every channel each iteration.
bool InputChannels::FeedInputChannels(Net& net, std::string_view main_block,
                                      char decimal_separator) {
  bool moved = false;
  for (int k = 1; k <= channel_count_; ++k) {
    TextQueue& waiting = queues_[k - 1];
    if (waiting.IsEmpty()) continue;
    const std::string flag = ChannelFlagNeuron(main_block, k);
    if (net.GetValue(flag) != 1.0L) continue;
    const std::string text = *waiting.Dequeue();
    net.SetValue(ChannelValueNeuron(main_block, k),
                 ReadInputValue(text, decimal_separator).activation.value_or(0.0L));
    net.SetValue(flag, 0.0L);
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
  return true;
}

std::optional<ScheduleEntry> InputChannels::TakeEntry(std::size_t index) {
  if (index >= schedule_.size()) return std::nullopt;
  ScheduleEntry entry = std::move(schedule_[index]);
  schedule_.erase(schedule_.begin() + static_cast<std::ptrdiff_t>(index));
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
      --j;
    }
  }
}

}  // namespace veldor
