// The compiler's message routine. Every compiler message, the parser's own
// and every failed translation check, becomes one line of the form
//   Error at line 3: syntax error at or before `;'.
//   Warning at line 7: Invalid Data Types in + at or before `;'.
// naming the lines read so far and the token text at that moment, and goes
// to the caller's DiagnosticSink. A message also raises the stop request,
// which makes the parser abort after the translation action that reported.
#ifndef VELDOR_FRONTEND_MESSAGES_H_
#define VELDOR_FRONTEND_MESSAGES_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "frontend/diagnostics.h"

namespace veldor {

class Scanner;

// The parser's own messages. Only kSyntaxError is headed "Error"; every
// other message, kStackOverflow included, is headed "Warning".
inline constexpr std::string_view kSyntaxError = "syntax error";
inline constexpr std::string_view kStackOverflow = "yyparse stack overflow";

// A message line is cut to this many characters.
inline constexpr std::size_t kMaxMessageLength = 255;

// Returns the message line for |message| reported at |line| while the
// current token's text is |token_text|, cut to 255 characters.
std::string FormatMessageLine(std::string_view message, int line,
                              std::string_view token_text);

class MessageRoutine {
 public:
  // Line numbers and token texts are read from |scanner| when a message is
  // reported; lines go to |sink|. Both must outlive the routine.
  MessageRoutine(const Scanner& scanner, DiagnosticSink& sink);

  MessageRoutine(const MessageRoutine&) = delete;
  MessageRoutine& operator=(const MessageRoutine&) = delete;

  // Formats |message| (FormatMessageLine with the scanner's lines read and
  // token text), hands the line to the sink and raises the stop request.
  void Report(std::string_view message);

  // Hands "Note at line L: |message|" to the sink; the compile goes on.
  void Note(std::string_view message);

  // The lines read so far and the text of the token last delivered, as the
  // next message would name them.
  int Line() const;
  const std::string& TokenText() const;

  // Set by Report; cleared by the parser before every translation action,
  // so after an action it says whether that action reported.
  bool StopRequested() const { return stop_requested_; }
  void ClearStopRequest() { stop_requested_ = false; }

 private:
  const Scanner& scanner_;
  DiagnosticSink& sink_;
  bool stop_requested_ = false;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_MESSAGES_H_
