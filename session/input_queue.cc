#include "session/input_queue.h"

#include "session/input_value.h"

namespace veldor {

void InputQueue::Enqueue(std::string_view text, const ReadValue& value) {
  texts_.Enqueue(text);
  values_.push_back(value);
}

std::optional<extended> InputQueue::Dequeue(char separator) {
  if (values_.empty()) return std::nullopt;
  const std::string text = *texts_.Dequeue();
  const ReadValue value = values_.front();
  values_.pop_front();
  if (value.separator == separator) return value.activation.value_or(0.0L);
  return ReadInputValue(text, separator).activation.value_or(0.0L);
}

void InputQueue::Clear() {
  texts_.Clear();
  values_.clear();
}

}  // namespace veldor
