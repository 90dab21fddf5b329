#include "frontend/action_messages.h"

namespace veldor {

void ActionMessages::Note(std::string_view message) {
  if (messages_ != nullptr) messages_->Note(message);
}

void ActionMessages::Report(std::string_view message) {
  if (messages_ != nullptr) messages_->Report(message);
}

int ActionMessages::Line() const { return messages_ != nullptr ? messages_->Line() : 0; }

const std::string& ActionMessages::TokenText() const {
  static const std::string kNone;
  return messages_ != nullptr ? messages_->TokenText() : kNone;
}

}  // namespace veldor
