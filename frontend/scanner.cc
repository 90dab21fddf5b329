// The scanner is a hand-written version of a longest-match automaton. Each
// Match* function reads exactly the characters the automaton would read, the
// one character of lookahead after a token included, because the token
// length limit counts every character read for a match: a word filling a
// whole 255-character line overflows although the word itself fits.
#include "frontend/scanner.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "frontend/parser.h"

namespace veldor {
namespace {

constexpr int kEnd = -1;      // end of input; a NUL byte in a line is a character
constexpr int kNoToken = -1;  // a blank or a comment was skipped

struct Keyword {
  std::string_view text;
  int code;
};

// Sorted by text so that lookup can halve.
constexpr std::array<Keyword, 73> kKeywords = {{
    {"ABORT", TOK_ABORT},         {"ABS", TOK_ABS},
    {"AND", TOK_AND},             {"ARRAY", TOK_ARRAY},
    {"ASM", TOK_ASM},             {"BOOLEAN", TOK_BOOLEAN},
    {"BREAK", TOK_BREAK},         {"BUSY", TOK_BUSY},
    {"CASE", TOK_CASE},           {"CHANNEL", TOK_CHANNEL},
    {"CHOOSE", TOK_CHOOSE},       {"CONST", TOK_CONST},
    {"CONTINUE", TOK_CONTINUE},   {"CYCLE", TOK_CYCLE},
    {"DELAY", TOK_DELAY},         {"DO", TOK_DO},
    {"ELSE", TOK_ELSE},           {"ENDASM", TOK_ENDASM},
    {"ENDCHOOSE", TOK_ENDCHOOSE}, {"ENDDEF", TOK_ENDDEF},
    {"ENDLOCK", TOK_ENDLOCK},     {"ENDPAR", TOK_ENDPAR},
    {"ENDRECORD", TOK_ENDRECORD}, {"ENDSEQ", TOK_ENDSEQ},
    {"EXCEPTION", TOK_EXCEPTION}, {"FALSE", TOK_FALSE},
    {"FROM", TOK_FROM},           {"FUNCTION", TOK_FUNCTION},
    {"GUARD", TOK_GUARD},         {"IF", TOK_IF},
    {"INTEGER", TOK_INTEGER},     {"IS", TOK_IS},
    {"ISEMPTY", TOK_ISEMPTY},     {"LOCK", TOK_LOCK},
    {"MACRO", TOK_MACRO},         {"MAX", TOK_MAX},
    {"MIN", TOK_MIN},             {"NIL", TOK_NIL},
    {"NORESET", TOK_NORESET},     {"NOT", TOK_NOT},
    {"OF", TOK_OF},               {"OR", TOK_OR},
    {"PAR", TOK_PAR},             {"PRED", TOK_PRED},
    {"PROPAGATE", TOK_PROPAGATE}, {"RAISE", TOK_RAISE},
    {"RANDB", TOK_RANDB},         {"RANDR", TOK_RANDR},
    {"REAL", TOK_REAL},           {"RECEIVE", TOK_RECEIVE},
    {"RECORD", TOK_RECORD},       {"REPEAT", TOK_REPEAT},
    {"RESET", TOK_RESET},         {"RETRY", TOK_RETRY},
    {"RETURN", TOK_RETURN},       {"SEND", TOK_SEND},
    {"SEQ", TOK_SEQ},             {"SKIP", TOK_SKIP},
    {"START", TOK_START},         {"STOP", TOK_STOP},
    {"SUCC", TOK_SUCC},           {"THEN", TOK_THEN},
    {"TO", TOK_TO},               {"TRUE", TOK_TRUE},
    {"TRY", TOK_TRY},             {"TYPE", TOK_TYPE},
    {"UNTIL", TOK_UNTIL},         {"VAR", TOK_VAR},
    {"VELDOR", TOK_VELDOR},       {"WAIT", TOK_WAIT},
    {"WHEN", TOK_WHEN},           {"WHILE", TOK_WHILE},
    {"WITH", TOK_WITH},
}};

static_assert(std::is_sorted(kKeywords.begin(), kKeywords.end(),
                             [](const Keyword& a, const Keyword& b) {
                               return a.text < b.text;
                             }));

constexpr std::size_t kLongestKeyword = 9;

// Only the ASCII letters fold: identifiers are case-sensitive everywhere
// else, so no locale may decide which words are keywords.
int KeywordOrIdentifier(std::string_view word) {
  if (word.size() > kLongestKeyword) return TOK_IDENTIFIER;
  char upper[kLongestKeyword];
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view key(upper, word.size());
  const auto it = std::lower_bound(
      kKeywords.begin(), kKeywords.end(), key,
      [](const Keyword& k, std::string_view text) { return k.text < text; });
  return (it != kKeywords.end() && it->text == key) ? it->code
                                                    : TOK_IDENTIFIER;
}

bool IsLetter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

bool IsWordChar(int c) { return IsLetter(c) || IsDigit(c); }

}  // namespace

Scanner::Scanner(const std::vector<std::string>* lines, DiagnosticSink* sink)
    : lines_(lines), sink_(sink) {
  pushback_.reserve(kPushbackCapacity);
  token_text_.reserve(kMaxTokenLength);
  Reset(lines);
}

void Scanner::Reset(const std::vector<std::string>* lines) {
  lines_ = lines;
  pushback_.clear();
  next_line_ = 0;
  lines_read_ = 0;
  token_text_.clear();
  match_length_ = 0;
  match_code_ = 0;
  fatal_error_.clear();
  at_end_ = false;
}

int Scanner::NextToken() {
  int code = kNoToken;
  while (code == kNoToken) {
    token_text_.clear();
    code = at_end_ ? TOK_YYEOF : MatchToken();
  }
  if (code == TOK_YYEOF || HasFatalError()) {
    at_end_ = true;
    token_text_.clear();
    return TOK_YYEOF;
  }
  return code;
}

int Scanner::MatchToken() {
  const int c = Read();
  if (c == kEnd) return TOK_YYEOF;
  if (IsLetter(c)) return MatchWord();
  if (IsDigit(c)) return MatchNumber();
  switch (c) {
    case ':': return MatchPair('=', TOK_ASSIGN, TOK_COLON);
    case '\'': return MatchString();
    case ',': return TOK_COMMA;
    case '.': return MatchPair('.', TOK_DOTDOT, TOK_DOT);
    case '=': return TOK_EQUAL;
    case '>': return MatchPair('=', TOK_GE, TOK_GT);
    case '[': return TOK_LBRACKET;
    case '<': return MatchLess();
    case '(': return MatchCommentOr('*', TOK_LPAREN);
    case '-': return MatchMinus();
    case '!': return MatchPair('=', TOK_NOTEQUAL, TOK_ILLEGAL);
    case '+': return TOK_PLUS;
    case ']': return TOK_RBRACKET;
    case ')': return TOK_RPAREN;
    case ';': return TOK_SEMICOLON;
    case '/': return MatchCommentOr('/', TOK_SLASH);
    case '*': return TOK_STAR;
    case '^': return MatchCarets();
    case '{': SkipBlockComment(); return kNoToken;
    case ' ': case '\t': case '\f': case '\n': return kNoToken;
    default: return TOK_ILLEGAL;
  }
}

int Scanner::MatchWord() {
  int c;
  do c = Read(); while (IsWordChar(c));
  const std::size_t length = LengthBefore(c);
  Accept(KeywordOrIdentifier(std::string_view(token_text_).substr(0, length)),
         length);
  return Finish();
}

// The first digit (and a minus before it) has been read. A point or an
// exponent letter is only part of the number when a digit follows it, so
// the automaton falls back to the last complete number otherwise.
int Scanner::MatchNumber() {
  int c = ReadDigits();
  Accept(TOK_INTEGER_LITERAL, LengthBefore(c));
  if (c == '.') {
    c = Read();
    if (!IsDigit(c)) return Finish();
    c = ReadDigits();
    Accept(TOK_REAL_LITERAL, LengthBefore(c));
  }
  if (c == 'e' || c == 'E') {
    c = Read();
    if (c == '+' || c == '-') c = Read();
    if (!IsDigit(c)) return Finish();
    c = ReadDigits();
    Accept(TOK_REAL_LITERAL, LengthBefore(c));
  }
  return Finish();
}

// A string needs at least one item, so '' opens the pair item '' rather than
// closing an empty string; without a third quote the opening quote stands
// alone as ILLEGAL. After every closing quote the automaton looks one
// character further for a doubled quote.
int Scanner::MatchString() {
  Accept(TOK_ILLEGAL, 1);
  const int first = Read();
  if (first == kEnd || (first == '\'' && Read() != '\'')) return Finish();
  for (;;) {
    const int c = Read();
    if (c == kEnd) return Finish();
    if (c != '\'') continue;
    Accept(TOK_STRING_LITERAL, token_text_.size());
    if (Read() != '\'') return Finish();
  }
}

int Scanner::MatchPair(int second, int pair_code, int single_code) {
  Accept(single_code, 1);
  if (Read() == second) Accept(pair_code, 2);
  return Finish();
}

// "(*" opens a block comment, "//" a line comment.
int Scanner::MatchCommentOr(int second, int single_code) {
  Accept(single_code, 1);
  if (Read() != second) return Finish();
  if (second == '*') {
    SkipBlockComment();
  } else {
    SkipLineComment();
  }
  return kNoToken;
}

int Scanner::MatchLess() {
  Accept(TOK_LT, 1);
  const int c = Read();
  if (c == '=') Accept(TOK_LE, 2);
  if (c == '>') Accept(TOK_NOTEQUAL, 2);
  return Finish();
}

// A minus belongs to a number only when a digit follows it directly, which
// is why x-1 scans as a name and a negative literal.
int Scanner::MatchMinus() {
  Accept(TOK_MINUS, 1);
  const int c = Read();
  if (IsDigit(c)) return MatchNumber();
  if (c != '-') return Finish();
  SkipLineComment();
  return kNoToken;
}

int Scanner::MatchCarets() {
  int c;
  do c = Read(); while (c == '^');
  Accept(TOK_CARETS, LengthBefore(c));
  return Finish();
}

int Scanner::Read() {
  if (token_text_.size() == static_cast<std::size_t>(kMaxTokenLength)) {
    Fail("token too long (limit is " + std::to_string(kMaxTokenLength) +
         " characters)");
    return kEnd;
  }
  const int c = NextChar();
  if (c != kEnd) token_text_.push_back(static_cast<char>(c));
  return c;
}

int Scanner::ReadDigits() {
  int c;
  do c = Read(); while (IsDigit(c));
  return c;
}

// End of input takes no place in the match text.
std::size_t Scanner::LengthBefore(int c) const {
  return token_text_.size() - (c == kEnd ? 0 : 1);
}

void Scanner::Accept(int code, std::size_t length) {
  match_code_ = code;
  match_length_ = length;
}

int Scanner::Finish() {
  for (std::size_t i = token_text_.size(); i > match_length_; --i) {
    PutBack(token_text_[i - 1]);
  }
  token_text_.resize(match_length_);
  return match_code_;
}

// Comments do not nest, and either closer ends either opener.
void Scanner::SkipBlockComment() {
  for (;;) {
    int c = NextChar();
    if (c == '}') return;
    if (c == '*') {
      c = NextChar();
      if (c == ')') return;
      if (c != kEnd) PutBack(static_cast<char>(c));
      continue;
    }
    if (c == kEnd) {
      if (sink_ != nullptr && !HasFatalError()) {
        sink_->Note("unexpected EOF inside comment at line " +
                    std::to_string(lines_read_));
      }
      return;
    }
  }
}

// Every line taken ends with a line end, so the comment stops at its line.
void Scanner::SkipLineComment() {
  int c;
  do c = NextChar(); while (c != '\n' && c != kEnd);
}

int Scanner::NextChar() {
  if (at_end_) return kEnd;
  if (pushback_.empty() && !TakeNextLine()) return kEnd;
  const unsigned char c = static_cast<unsigned char>(pushback_.back());
  pushback_.pop_back();
  return c;
}

void Scanner::PutBack(char c) {
  if (at_end_) return;
  if (pushback_.size() == static_cast<std::size_t>(kPushbackCapacity)) {
    Fail("input buffer overflow (limit is " +
         std::to_string(kPushbackCapacity) + " characters)");
    return;
  }
  pushback_.push_back(c);
}

// The line goes into the buffer reversed, its line end first, so that it
// comes out in written order like any character put back.
bool Scanner::TakeNextLine() {
  if (lines_ == nullptr || next_line_ >= lines_->size()) return false;
  const std::string& line = (*lines_)[next_line_++];
  const std::size_t kept =
      std::min(line.size(), static_cast<std::size_t>(kMaxLineLength));
  pushback_.push_back('\n');
  pushback_.append(line.rbegin() + (line.size() - kept), line.rend());
  ++lines_read_;
  NoteCutLine(line);
  if (on_line_read_) on_line_read_();
  return true;
}

// Only the first characters of a line are read. Program text past them
// would vanish without a word, and the message that follows (if any) would
// point somewhere else; blanks past them lose nothing.
void Scanner::NoteCutLine(const std::string& line) {
  if (sink_ == nullptr || line.size() <= static_cast<std::size_t>(kMaxLineLength)) return;
  if (line.find_first_not_of(" \t\f", kMaxLineLength) == std::string::npos) return;
  sink_->Note("line " + std::to_string(lines_read_) + " is longer than " +
              std::to_string(kMaxLineLength) + " characters: the rest of it is not read");
}

void Scanner::Fail(const std::string& message) {
  if (fatal_error_.empty()) fatal_error_ = message;
  pushback_.clear();
  at_end_ = true;
}

}  // namespace veldor
