// InputQueue: the values waiting to enter one input channel, oldest first.
// A queue holds numbers of values kept once in a store that all queues of
// the channels share (a schedule entry's value, read when it was added):
// queueing and feeding copy no text, and feeding reads no text again unless
// the decimal separator has changed since. The texts are what the Input
// Queues box shows.
#ifndef VELDOR_SESSION_INPUT_QUEUE_H_
#define VELDOR_SESSION_INPUT_QUEUE_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/extended.h"

namespace veldor {

// What a scheduled value text was read as, and with which separator.
struct ReadValue {
  std::optional<extended> activation;  // nullopt: the text is no value
  char separator = '.';
};

// One value as it is queued: its text, cut to 255 characters as a
// TextQueue cuts it, and what that text was read as.
struct QueuedValue {
  std::string text;
  ReadValue value;
};

// The values queues refer to, by index; only ever appended to, so that a
// value queued stays whatever becomes of its schedule entry.
using QueuedValues = std::vector<QueuedValue>;

class InputQueue {
 public:
  // A queue of values from |store| (null only for a queue that stays
  // empty).
  explicit InputQueue(std::shared_ptr<const QueuedValues> store = nullptr);

  // Appends value |index| of the store.
  void Enqueue(std::uint32_t index) { indexes_.push_back(index); }

  // Takes out the oldest value and returns the activation it enters as
  // with |separator| (ReadInputValue; 0 when the text is no value);
  // nullopt when the queue is empty.
  std::optional<extended> Dequeue(char separator);

  bool IsEmpty() const { return indexes_.empty(); }
  std::size_t Count() const { return indexes_.size(); }
  // As TextQueue::Show of the texts: "<5;7;0.5>", "<empty queue>".
  std::string Show() const;
  void Clear() { indexes_.clear(); }

 private:
  std::shared_ptr<const QueuedValues> store_;
  std::deque<std::uint32_t> indexes_;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_INPUT_QUEUE_H_
