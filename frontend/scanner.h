// The scanner cuts a program's lines into tokens for the parser: longest
// match, first rule wins, keywords in any letter case, comments and blanks
// skipped. It counts the lines it has read so that every compiler message can
// name a line.
#ifndef VELDOR_FRONTEND_SCANNER_H_
#define VELDOR_FRONTEND_SCANNER_H_

#include <functional>
#include <string>
#include <vector>

#include "frontend/diagnostics.h"

namespace veldor {

// Limits of the scanner. A token that would need more characters, or a
// pushback buffer that would have to hold more, ends the compile with a
// message (the scanner delivers end of input and reports the problem).
inline constexpr int kMaxTokenLength = 255;
inline constexpr int kMaxLineLength = 255;
inline constexpr int kPushbackCapacity = 2048;

class Scanner {
 public:
  // |lines| are the program's lines (without line breaks), read from the
  // first; they must outlive the scanner or the next Reset. |sink| receives
  // scanner diagnostics (Note) such as an unterminated comment; may be null.
  Scanner(const std::vector<std::string>* lines, DiagnosticSink* sink);

  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // Starts over on |lines|: empties the pushback buffer and TokenText, sets
  // lines read to 0 and makes the first line the next one to read.
  void Reset(const std::vector<std::string>* lines);

  // Returns the next token code (0 at end of input, again on every further
  // call) and leaves the token's characters in TokenText().
  int NextToken();

  // The characters of the token last delivered, as written; empty after end
  // of input.
  const std::string& TokenText() const { return token_text_; }

  // Number of lines taken so far since the last Reset.
  int LinesRead() const { return lines_read_; }

  // Set when a scanner limit was hit ("token too long (limit is 255
  // characters)", "input buffer overflow (limit is 2048 characters)"); the
  // scanner then delivers only end of input. The parser turns this into a
  // compiler message that aborts the compile. Cleared by Reset.
  bool HasFatalError() const { return !fatal_error_.empty(); }
  const std::string& FatalError() const { return fatal_error_; }

  // Called once for every line taken (the compile's progress).
  void SetLineReadCallback(std::function<void()> callback) {
    on_line_read_ = std::move(callback);
  }

 private:
  // During a match token_text_ holds every character read since the match
  // began (the lookahead included); Finish() cuts it back to the longest match
  // and returns the rest to the pushback buffer.
  const std::vector<std::string>* lines_;
  DiagnosticSink* sink_;
  std::function<void()> on_line_read_;
  std::string pushback_;  // next character is pushback_.back()
  std::size_t next_line_ = 0;
  int lines_read_ = 0;
  std::string token_text_;
  std::size_t match_length_ = 0;  // longest match so far in token_text_
  int match_code_ = 0;            // its token code
  std::string fatal_error_;
  bool at_end_ = false;  // only end of input is left to deliver

  int MatchToken();  // a token code, kNoToken after a blank or comment
  int MatchWord();
  int MatchNumber();
  int MatchString();
  int MatchPair(int second, int pair_code, int single_code);
  int MatchCommentOr(int second, int single_code);
  int MatchLess();
  int MatchMinus();
  int MatchCarets();

  int Read();  // next character into the match, kEnd at end or on overflow
  int ReadDigits();
  std::size_t LengthBefore(int c) const;
  void Accept(int code, std::size_t length);
  int Finish();

  void SkipBlockComment();
  void SkipLineComment();

  int NextChar();  // kEnd at end of input
  void PutBack(char c);
  bool TakeNextLine();
  // Notes a line whose text goes on past the characters read.
  void NoteCutLine(const std::string& line);
  void Fail(const std::string& message);
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_SCANNER_H_
