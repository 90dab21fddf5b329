// TextQueue: a first-in first-out queue of texts of at most 255 characters.
// Each input channel keeps the values waiting to enter the Net in one.
#ifndef VELDOR_SYMBOLS_TEXT_QUEUE_H_
#define VELDOR_SYMBOLS_TEXT_QUEUE_H_

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "symbols/text_limit.h"

namespace veldor {

class TextQueue {
 public:
  // What Show gives for an empty queue.
  static constexpr std::string_view kEmptyText = "<empty queue>";

  // Appends a copy of |text|, cut to 255 characters, after the last element.
  void Enqueue(std::string_view text);

  // Takes out the oldest element and returns it cut to |max_length|
  // characters; returns nullopt and changes nothing when the queue is empty.
  std::optional<std::string> Dequeue(std::size_t max_length = kMaxTextLength);

  bool IsEmpty() const { return texts_.empty(); }
  std::size_t Count() const { return texts_.size(); }

  // The queue as one text of at most 255 characters: "<empty queue>" when
  // empty, otherwise "<", then each text oldest first followed by ";", cut
  // to 255 characters, with the last character replaced by ">". So 5, 7 and
  // 0.5 show as "<5;7;0.5>", and a queue too long to show whole ends in ">"
  // at character 255.
  std::string Show() const;

  // Removes every element.
  void Clear() { texts_.clear(); }

 private:
  std::deque<std::string> texts_;
};

}  // namespace veldor

#endif  // VELDOR_SYMBOLS_TEXT_QUEUE_H_
