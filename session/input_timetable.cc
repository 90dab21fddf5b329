#include "session/input_timetable.h"

#include <algorithm>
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

void InputTimetable::PopTop() {
  std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
  heap_.pop_back();
}

// A cyclic entry leaves the top only to come back later: one pass down the
// heap instead of a pop and a push.
void InputTimetable::MoveTopTo(std::int64_t iteration) {
  const Due moved{iteration, heap_.front().index};
  const std::size_t size = heap_.size();
  std::size_t hole = 0;
  for (;;) {
    std::size_t child = 2 * hole + 1;
    if (child >= size) break;
    if (child + 1 < size && heap_[child] > heap_[child + 1]) ++child;
    if (!(moved > heap_[child])) break;
    heap_[hole] = heap_[child];
    hole = child;
  }
  heap_[hole] = moved;
}

void InputTimetable::Rebuild(std::int64_t from, int slot_count) {
  heap_.clear();
  for (std::uint32_t i = 0; i < inputs_.size(); ++i) {
    if (!Counts(inputs_[i], slot_count)) continue;
    if (const std::optional<std::int64_t> due = FirstDueFrom(inputs_[i], from)) {
      heap_.push_back({*due, i});
    }
  }
  std::make_heap(heap_.begin(), heap_.end(), std::greater<>());
  cursor_ = from;
  slot_count_ = slot_count;
  current_ = true;
}

const std::vector<std::uint32_t>& InputTimetable::DueAt(std::int64_t iteration, int slot_count) {
  due_.clear();
  if (!current_ || slot_count != slot_count_ || iteration < cursor_) Rebuild(iteration, slot_count);
  // Entries due at iterations nobody asked about (a quiet stretch skipped)
  // move on to their first time from |iteration|.
  while (!heap_.empty() && heap_.front().iteration < iteration) {
    const std::optional<std::int64_t> due =
        FirstDueFrom(inputs_[heap_.front().index], iteration);
    if (due) {
      MoveTopTo(*due);
    } else {
      PopTop();
    }
  }
  while (!heap_.empty() && heap_.front().iteration == iteration) {
    const std::uint32_t index = heap_.front().index;
    due_.push_back(index);
    if (inputs_[index].period != 0) {
      MoveTopTo(iteration + inputs_[index].period);
    } else {
      PopTop();
    }
  }
  cursor_ = iteration + 1;
  return due_;
}

std::optional<std::int64_t> InputTimetable::NextDue(std::int64_t from, int slot_count) const {
  if (current_ && slot_count == slot_count_ && from == cursor_) {
    if (heap_.empty()) return std::nullopt;
    return heap_.front().iteration;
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
