/*
 * Keeps texts in a deque, cutting them on entry and again on exit, and shows them without
 * consuming them.
 */
#include "symbols/text_queue.h"

#include <algorithm>
#include <utility>

namespace veldor {

void TextQueue::Enqueue(std::string_view text) {
  texts_.push_back(CutText(text));
}

std::optional<std::string> TextQueue::Dequeue(std::size_t max_length) {
  if (texts_.empty()) return std::nullopt;
  std::string text = std::move(texts_.front());
  texts_.pop_front();
  text.resize(std::min(text.size(), max_length));
  return text;
}

std::string TextQueue::Show() const {
  if (texts_.empty()) return std::string(kEmptyText);
  std::string shown = "<";
  for (const std::string& text : texts_) {
    if (shown.size() >= kMaxTextLength) break;
    shown += text;
    shown += ';';
    if (shown.size() > kMaxTextLength) shown.resize(kMaxTextLength);
  }
  // Overwrites the final ';', or whatever character the cut left at 255, so the closing mark adds
  // no length.
  shown.back() = '>';
  return shown;
}

}  // namespace veldor
