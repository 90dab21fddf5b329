#include "session/input_timetable.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <cstdlib>
#include <functional>
#include <utility>

#include "session/input_channels.h"
#include "session/input_value.h"
#include "session/number_reading.h"
#include "symbols/text_limit.h"

namespace veldor {

ScheduledInput ReadScheduledInput(const ScheduleEntry& entry, char separator,
                                  QueuedValues& store) {
  ScheduledInput input;
  input.channel = ChannelOfLabel(entry.label).value_or(0);
  const std::optional<std::int32_t> start = ReadInteger(entry.start);
  const std::optional<std::int32_t> cycle = ReadInteger(entry.cycle);
  input.timed = start && cycle;
  if (input.timed) {
    input.start = *start;
    input.period = std::abs(std::int64_t{*cycle});
  }
  // A queue holds the text cut to 255 characters, and that is what the
  // feed reads.
  std::string text = CutText(entry.value);
  const ReadValue value{ReadInputValue(text, separator).activation, separator};
  input.value = static_cast<std::uint32_t>(store.size());
  store.push_back({std::move(text), value});
  return input;
}

std::optional<std::int64_t> FirstDueFrom(const ScheduledInput& input, std::int64_t from) {
  if (!input.timed) return std::nullopt;
  if (input.start >= from) return input.start;
  if (input.period == 0) return std::nullopt;
  const std::int64_t periods = (from - input.start + input.period - 1) / input.period;
  return input.start + periods * input.period;
}

InputTimetable::InputTimetable() : values_(std::make_shared<QueuedValues>()) {}

void InputTimetable::Add(const ScheduleEntry& entry, char separator) {
  inputs_.push_back(ReadScheduledInput(entry, separator, *values_));
  current_ = false;
}

void InputTimetable::Erase(std::size_t index) {
  inputs_.erase(inputs_.begin() + static_cast<std::ptrdiff_t>(index));
  current_ = false;
}

void InputTimetable::Swap(std::size_t a, std::size_t b) {
  std::swap(inputs_[a], inputs_[b]);
  current_ = false;
}

void InputTimetable::Place(std::int64_t iteration, std::uint32_t index) {
  if (iteration >= cursor_ + static_cast<std::int64_t>(kWheel)) {
    far_.push_back({iteration, index});
    std::push_heap(far_.begin(), far_.end(), std::greater<>());
    return;
  }
  const std::size_t bucket = static_cast<std::size_t>(iteration) & (kWheel - 1);
  wheel_[bucket].push_back(index);
  filled_[bucket / 64] |= std::uint64_t{1} << (bucket % 64);
}

void InputTimetable::Draw() {
  while (!far_.empty() && far_.front().iteration < cursor_ + static_cast<std::int64_t>(kWheel)) {
    std::pop_heap(far_.begin(), far_.end(), std::greater<>());
    const Due next = far_.back();
    far_.pop_back();
    Place(next.iteration, next.index);
  }
}

void InputTimetable::Rebuild(std::int64_t from, int slot_count) {
  for (std::vector<std::uint32_t>& bucket : wheel_) bucket.clear();
  std::fill(std::begin(filled_), std::end(filled_), 0);
  far_.clear();
  cursor_ = from;
  for (std::uint32_t i = 0; i < inputs_.size(); ++i) {
    if (!Counts(inputs_[i], slot_count)) continue;
    if (const std::optional<std::int64_t> due = FirstDueFrom(inputs_[i], from)) Place(*due, i);
  }
  slot_count_ = slot_count;
  current_ = true;
}

const std::vector<std::uint32_t>& InputTimetable::DueAt(std::int64_t iteration, int slot_count) {
  if (!current_ || slot_count != slot_count_ || iteration != cursor_) Rebuild(iteration, slot_count);
  due_.clear();
  const std::size_t bucket = static_cast<std::size_t>(iteration) & (kWheel - 1);
  std::uint64_t& bits = filled_[bucket / 64];
  const std::uint64_t bit = std::uint64_t{1} << (bucket % 64);
  cursor_ = iteration + 1;
  if ((bits & bit) != 0) {
    bits &= ~bit;
    due_.swap(wheel_[bucket]);  // the bucket keeps due_'s room, empty
    // Entries come in as they fall due, not in schedule order; mostly one
    // or two at a time.
    if (due_.size() > 1) std::sort(due_.begin(), due_.end());
    for (const std::uint32_t index : due_) {
      if (inputs_[index].period != 0) Place(iteration + inputs_[index].period, index);
    }
  }
  Draw();
  return due_;
}

std::optional<std::int64_t> InputTimetable::FirstInWheel() const {
  const std::size_t start = static_cast<std::size_t>(cursor_) & (kWheel - 1);
  for (std::size_t step = 0; step < kWheel;) {
    const std::size_t bucket = (start + step) & (kWheel - 1);
    const std::uint64_t bits = filled_[bucket / 64] >> (bucket % 64);
    if (bits != 0) return cursor_ + static_cast<std::int64_t>(step + std::countr_zero(bits));
    step += 64 - bucket % 64;
  }
  return std::nullopt;
}

std::optional<std::int64_t> InputTimetable::NextDue(std::int64_t from, int slot_count) const {
  if (current_ && slot_count == slot_count_ && from == cursor_) {
    if (const std::optional<std::int64_t> near = FirstInWheel()) return near;
    if (far_.empty()) return std::nullopt;
    return far_.front().iteration;
  }
  std::optional<std::int64_t> next;
  for (const ScheduledInput& input : inputs_) {
    if (!Counts(input, slot_count)) continue;
    const std::optional<std::int64_t> due = FirstDueFrom(input, from);
    if (due && (!next || *due < *next)) next = due;
  }
  return next;
}

}  // namespace veldor
