// InputTimetable: the input schedule as a run reads it. Each entry's texts
// are read once, when it is added, into a typed record (channel, start,
// period, the value it is fed as); and the next iteration at which each
// entry is due is kept ordered by iteration, so that an iteration at which
// nothing is due costs a look or two, whatever the schedule's length.
//
// An entry due within the next 1024 iterations waits in a bucket of its
// iteration, one due later in a min-heap, so that an entry due comes out
// at the cost of a few stores whatever the schedule's length.
//
// The due rules are those of InputChannels::CheckIOChannels: an entry
// with cycle 0 is due at its start; one with cycle c at its start and every
// |c| iterations after; an entry whose start or cycle is no whole number,
// or whose label names no channel from 1 to the number of queue slots, never is.
#ifndef VELDOR_SESSION_INPUT_TIMETABLE_H_
#define VELDOR_SESSION_INPUT_TIMETABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/schedule_entry.h"
#include "session/input_queue.h"

namespace veldor {

// One schedule entry, read.
struct ScheduledInput {
  int channel = 0;     // the label's channel number; 0 for a label naming none
  bool timed = false;  // start and cycle are whole numbers
  std::int64_t start = 0;
  std::int64_t period = 0;  // |cycle|; 0: due once
  std::uint32_t value = 0;  // its value in the store of queued values
};

// Reads |entry| with |separator|, its value into |store|.
ScheduledInput ReadScheduledInput(const ScheduleEntry& entry, char separator,
                                  QueuedValues& store);

// The first iteration from |from| on at which |input| is due; nothing when
// it never is again (its channel aside).
std::optional<std::int64_t> FirstDueFrom(const ScheduledInput& input, std::int64_t from);

class InputTimetable {
 public:
  InputTimetable();

  // The values of the entries, which queues refer to.
  std::shared_ptr<const QueuedValues> values() const { return values_; }

  // Entries keep the order of the schedule they mirror: index i is entry i.
  void Add(const ScheduleEntry& entry, char separator);
  void Erase(std::size_t index);
  void Swap(std::size_t a, std::size_t b);
  std::size_t size() const { return inputs_.size(); }
  const ScheduledInput& operator[](std::size_t index) const { return inputs_[index]; }

  // The indexes, ascending, of the entries due at |iteration| for channels
  // 1 to |slot_count|. Each call moves on to |iteration| + 1; any other
  // iteration next (a run starting again, a quiet stretch skipped) makes
  // it start over from there, which costs a pass over the entries.
  const std::vector<std::uint32_t>& DueAt(std::int64_t iteration, int slot_count);

  // The first iteration from |from| on at which an entry for a channel 1
  // to |slot_count| is due; nothing when none ever is. Costs a look at the
  // wheel's bits when |from| is where the last DueAt left it, a pass over
  // the entries otherwise.
  std::optional<std::int64_t> NextDue(std::int64_t from, int slot_count) const;

 private:
  struct Due {
    std::int64_t iteration;
    std::uint32_t index;
    // The far heap's top is the earliest.
    bool operator>(const Due& other) const {
      return iteration != other.iteration ? iteration > other.iteration : index > other.index;
    }
  };

  bool Counts(const ScheduledInput& input, int slot_count) const {
    return input.timed && input.channel >= 1 && input.channel <= slot_count;
  }
  void Rebuild(std::int64_t from, int slot_count);
  // Files entry |index| as due at |iteration| (from cursor_ on).
  void Place(std::int64_t iteration, std::uint32_t index);
  // Moves what the far heap holds for the wheel's reach into the wheel.
  void Draw();
  // The first iteration from cursor_ on with an entry in the wheel.
  std::optional<std::int64_t> FirstInWheel() const;

  // Iterations cursor_ .. cursor_ + kWheel - 1 each have a bucket of the
  // entries due then (bucket i & (kWheel - 1) for iteration i), and a bit
  // saying whether it holds any; later ones wait in a min-heap. Every
  // counting entry is in one of the two, at its first due iteration from
  // cursor_ on, valid for slot_count_ while current_.
  static constexpr std::size_t kWheel = 1024;
  std::vector<ScheduledInput> inputs_;
  std::shared_ptr<QueuedValues> values_;
  std::vector<std::vector<std::uint32_t>> wheel_ =
      std::vector<std::vector<std::uint32_t>>(kWheel);
  std::uint64_t filled_[kWheel / 64] = {};
  std::vector<Due> far_;
  std::int64_t cursor_ = 0;
  int slot_count_ = 0;
  bool current_ = false;
  std::vector<std::uint32_t> due_;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_INPUT_TIMETABLE_H_
