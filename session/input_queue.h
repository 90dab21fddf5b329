// InputQueue: the values waiting to enter one input channel, oldest first.
// Each keeps its text, which the Input Queues box shows, and the activation
// it was read as when it was scheduled, so that feeding it reads no text
// again unless the decimal separator has changed since.
#ifndef VELDOR_SESSION_INPUT_QUEUE_H_
#define VELDOR_SESSION_INPUT_QUEUE_H_

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "engine/extended.h"
#include "symbols/text_queue.h"

namespace veldor {

// What a scheduled value text was read as, and with which separator.
struct ReadValue {
  std::optional<extended> activation;  // nullopt: the text is no value
  char separator = '.';
};

class InputQueue {
 public:
  // Appends |text| (cut to 255 characters, as TextQueue does) read as |value|.
  void Enqueue(std::string_view text, const ReadValue& value);

  // Takes out the oldest value and returns the activation it enters as
  // with |separator| (ReadInputValue; 0 when the text is no value);
  // nullopt when the queue is empty.
  std::optional<extended> Dequeue(char separator);

  bool IsEmpty() const { return values_.empty(); }
  std::size_t Count() const { return values_.size(); }
  // As TextQueue::Show: "<5;7;0.5>", "<empty queue>".
  std::string Show() const { return texts_.Show(); }
  void Clear();

 private:
  TextQueue texts_;
  std::deque<ReadValue> values_;  // one per text, in the same order
};

}  // namespace veldor

#endif  // VELDOR_SESSION_INPUT_QUEUE_H_
