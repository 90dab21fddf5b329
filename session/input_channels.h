// The input channels of a compiled program: the input schedule that the
// user fills (which value enters which channel at which iterations), one
// queue of waiting value texts per channel, and the two operations a run
// calls every iteration, CheckIOChannels (queue what is due) and
// FeedInputChannels (move queued values into ready channels).
//
// Channel k of a program whose main block is Mn0 is the value neuron
// ChannelKey (VARCMn0:INk) with its flag ChannelFlag (VARCMn0:INkFlg),
// naming/channel_names.h; the program keeps the
// flag at 1 while the channel holds no value, and a fed value clears it.
//
// The schedule survives compiles and runs; the queues are re-made by every
// compile that gets as far as the program header, and runs leave them alone,
// so values not consumed by one run wait for the next.
//
// Each entry is read once, when it is added (session/input_timetable.h),
// and the channel neurons are found once per net shape, so that an
// iteration costs what is due and what is fed, not the schedule's length.
#ifndef VELDOR_SESSION_INPUT_CHANNELS_H_
#define VELDOR_SESSION_INPUT_CHANNELS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net.h"
#include "naming/channel_names.h"
#include "engine/net_view.h"
#include "session/input_queue.h"
#include "session/input_timetable.h"
#include "session/schedule_entry.h"
#include "symbols/text_queue.h"

namespace veldor {

// The first line of a queue's display in the Selected Equation memo; the
// second is ShowQueue.
inline constexpr std::string_view kQueueHeading =
    "Input Queue has the following inputs to process:";

// The channel number of a label "Uk" (ChannelLabel); nullopt for any other
// text.
std::optional<int> ChannelOfLabel(std::string_view label);

// The names of channel |channel|'s neurons for the main block |main_block|.
std::string ChannelValueNeuron(std::string_view main_block, int channel);
std::string ChannelFlagNeuron(std::string_view main_block, int channel);

class InputChannels {
 public:
  // The queue array has room for this many channels; a program announcing
  // more makes it grow, so every channel it has gets a queue.
  static constexpr int kMinQueueSlots = 64;

  InputChannels();

  // --- queues ---------------------------------------------------------------

  // Called when a program header announcing |channels| input channels has
  // been translated: empties every queue and sets the channel count
  // (negative counts as 0). The array grows to |channels| slots when it has
  // fewer.
  void InsertNChannels(int channels);

  int channel_count() const { return channel_count_; }
  int queue_slots() const { return static_cast<int>(queues_.size()); }

  // Queue |channel| (from 1); nullptr outside the array.
  const InputQueue* queue(int channel) const;

  // The printed form of queue |channel| ("<5;7;0.5>", "<empty queue>");
  // "<empty queue>" also outside the array.
  std::string ShowQueue(int channel) const;

  // Enqueues the value text of every schedule entry due at iteration
  // |iteration|, in schedule order. An entry is due when its cycle is 0 and
  // the iteration equals its start, or when its cycle c is not 0, the
  // iteration is at least its start and iteration - start is a multiple of
  // c (so a negative cycle acts as its absolute value). An entry whose start
  // or cycle is not a whole number, or whose label is not "U" and a channel
  // number within the queue array, is never due. Entries for channels the
  // program lacks (within the array) are queued but never fed.
  void CheckIOChannels(int iteration);

  // The first iteration from |from| on at which some entry of the schedule
  // is due for a channel the program has; nothing when none ever is.
  std::optional<std::int64_t> NextDue(std::int64_t from) const;

  // True when FeedInputChannels would move a value now: some queue holds
  // one and its channel's flag neuron is exactly 1.
  bool CouldFeed(const Net& net, std::string_view main_block) const;

  // For each channel 1..channel_count whose flag neuron reads exactly 1 and
  // whose queue is not empty: takes the oldest text, sets the value neuron
  // to its activation (ReadInputValue with |decimal_separator|: a plain
  // number as it is, a typed value encoded; 0 when it is no value) and the
  // flag neuron to 0. So at most one value per channel enters per
  // call, and none while the flag neuron is missing (it reads -255).
  // Returns whether any value was moved.
  bool FeedInputChannels(Net& net, std::string_view main_block,
                         char decimal_separator);

  // --- schedule -------------------------------------------------------------

  const std::vector<ScheduleEntry>& schedule() const { return schedule_; }

  // Appends |entry| when its label is not empty, its start and cycle are
  // whole numbers and its value reads with ReadInputValue (with
  // |decimal_separator|), as the window's Add button does; otherwise changes
  // nothing and returns false. The texts are kept as typed ("int:42"), so
  // a typed value is encoded only when it is fed.
  bool AddEntry(const ScheduleEntry& entry, char decimal_separator);

  // Removes and returns entry |index| (from 0); nullopt when out of range.
  // Delete drops the result; Edit puts it back into the input fields.
  std::optional<ScheduleEntry> TakeEntry(std::size_t index);

  // Sorts the whole schedule by |column| (0 label, 1 start, 2 cycle,
  // 3 value), ascending and stable. Labels compare as byte strings; the
  // other columns as numbers rounded to double (a typed value as the
  // activation it is fed as), or as texts when either of the two is not a
  // number.
  void SortSchedule(int column, char decimal_separator);

 private:
  // The slots of the value and flag neurons of channels 1..channel_count
  // of the main block |main_block| in |net| (NetView::kNone for a missing
  // one), found again when the net's shape or the block changes.
  struct ChannelSlots {
    std::uint64_t version = 0;  // no Net has shape 0
    std::string main_block;
    std::vector<NetView::Id> value;
    std::vector<NetView::Id> flag;
  };
  const ChannelSlots& SlotsIn(const NetView& net, std::string_view main_block) const;
  bool Ready(const NetView& net, const ChannelSlots& slots, int channel) const;

  InputTimetable timetable_;        // schedule_, read; before the queues, which
                                    // share the store of its values
  std::vector<InputQueue> queues_;  // slot k - 1 holds channel k
  int channel_count_ = 0;
  std::size_t waiting_ = 0;  // values in all queues
  std::vector<ScheduleEntry> schedule_;
  mutable ChannelSlots slots_;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_INPUT_CHANNELS_H_
