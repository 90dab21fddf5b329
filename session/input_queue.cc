#include "session/input_queue.h"

#include <algorithm>
#include <utility>

#include "session/input_value.h"
#include "symbols/text_limit.h"
#include "symbols/text_queue.h"

namespace veldor {

InputQueue::InputQueue(std::shared_ptr<const QueuedValues> store) : store_(std::move(store)) {}

std::optional<extended> InputQueue::Dequeue(char separator) {
  if (indexes_.empty()) return std::nullopt;
  const QueuedValue& queued = (*store_)[indexes_.front()];
  indexes_.pop_front();
  if (queued.value.separator == separator) return queued.value.activation.value_or(0.0L);
  return ReadInputValue(queued.text, separator).activation.value_or(0.0L);
}

// Every text adds at least its ';' to the display, which ends at 255
// characters: the first 256 texts are all it can show.
std::string InputQueue::Show() const {
  TextQueue shown;
  const std::size_t count = std::min<std::size_t>(indexes_.size(), kMaxTextLength + 1);
  for (std::size_t i = 0; i < count; ++i) shown.Enqueue((*store_)[indexes_[i]].text);
  return shown.Show();
}

}  // namespace veldor
