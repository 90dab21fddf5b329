/*
 * Builds message lines from the scanner's position at the moment of the call and passes them to
 * the sink. Report also raises the stop flag, which stays up until ClearStopRequest; Note leaves
 * it alone.
 */
#include "frontend/messages.h"

#include "frontend/scanner.h"

namespace veldor {

std::string FormatMessageLine(std::string_view message, int line,
                              std::string_view token_text) {
  std::string text(message == kSyntaxError ? "Error at line "
                                           : "Warning at line ");
  text += std::to_string(line);
  text += ": ";
  text += message;
  text += " at or before `";
  text += token_text;
  text += "'.";
  // The cut applies to the finished line, so a very long token loses its tail and the closing
  // quote and full stop.
  if (text.size() > kMaxMessageLength) text.resize(kMaxMessageLength);
  return text;
}

MessageRoutine::MessageRoutine(const Scanner& scanner, DiagnosticSink& sink)
    : scanner_(scanner), sink_(sink) {}

void MessageRoutine::Report(std::string_view message) {
  sink_.Report(FormatMessageLine(message, Line(), TokenText()));
  stop_requested_ = true;
}

void MessageRoutine::Note(std::string_view message) {
  sink_.Note("Note at line " + std::to_string(Line()) + ": " + std::string(message));
}

int MessageRoutine::Line() const { return scanner_.LinesRead(); }

const std::string& MessageRoutine::TokenText() const {
  return scanner_.TokenText();
}

}  // namespace veldor
