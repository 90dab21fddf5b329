#include "workbench/syntax_highlighter.h"

#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace veldor {

namespace {

// The scanner's keyword table. CASE is reserved though no rule uses it; a
// word such as SIGMA or In is an identifier and stays plain.
const QSet<QString>& Keywords() {
  // Entries must be in capitals, because IsKeyword folds the word before it looks it up. The set
  // is built once, on the first call.
  static const QSet<QString> keywords = {
      "ABORT",   "ABS",       "AND",       "ARRAY",    "ASM",       "BOOLEAN",
      "BREAK",   "BUSY",      "CASE",      "CHANNEL",  "CHOOSE",    "CONST",
      "CONTINUE", "CYCLE",    "DELAY",     "DO",       "ELSE",      "ENDASM",
      "ENDCHOOSE", "ENDDEF",  "ENDLOCK",   "ENDPAR",   "ENDRECORD", "ENDSEQ",
      "EXCEPTION", "FALSE",   "FROM",      "FUNCTION", "GUARD",     "IF",
      "INTEGER", "IS",        "ISEMPTY",   "LOCK",     "MACRO",     "MAX",
      "MIN",     "NIL",       "NORESET",   "NOT",      "OF",        "OR",
      "PAR",     "PRED",      "PROPAGATE", "RAISE",    "RANDB",     "RANDR",
      "REAL",    "RECEIVE",   "RECORD",    "REPEAT",   "RESET",     "RETRY",
      "RETURN",  "SEND",      "SEQ",       "SKIP",     "START",     "STOP",
      "SUCC",    "THEN",      "TO",        "TRUE",     "TRY",       "TYPE",
      "UNTIL",   "VAR",       "VELDOR",    "WAIT",     "WHEN",      "WHILE",
      "WITH"};
  return keywords;
}

// The underscore counts as a letter. Other alphabets do not, so an accented letter ends a word.
bool IsLetter(QChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }

// Only the ASCII letters fold, as in the scanner.
QString AsciiUpper(const QString& word) {
  // QString::toUpper would also fold letters beyond ASCII; it turns a dotless i into I, for
  // instance, and would make a keyword of a word that is none.
  QString upper = word;
  for (QChar& c : upper) {
    if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 'a' + 'A');
  }
  return upper;
}

}  // namespace

SyntaxHighlighter::SyntaxHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document) {
  keyword_format_.setForeground(QColor(0, 0, 160));
  keyword_format_.setFontWeight(QFont::Bold);
  comment_format_.setForeground(QColor(0, 128, 0));
  comment_format_.setFontItalic(true);
  literal_format_.setForeground(QColor(160, 0, 0));
}

bool SyntaxHighlighter::IsKeyword(const QString& word) {
  return Keywords().contains(AsciiUpper(word));
}

bool SyntaxHighlighter::HoldsCode(const QTextBlock& block) const {
  const QString text = block.text();
  const QList<QTextLayout::FormatRange> formats =
      block.layout() != nullptr ? block.layout()->formats() : QList<QTextLayout::FormatRange>();
  for (int i = 0; i < text.size(); ++i) {
    if (text[i].isSpace()) continue;
    const bool in_comment =
        std::any_of(formats.begin(), formats.end(), [&](const QTextLayout::FormatRange& range) {
          return i >= range.start && i < range.start + range.length &&
                 range.format == comment_format_;
        });
    if (!in_comment) return true;
  }
  return false;
}

// Either closing mark ends a comment, whichever opened it, and comments do not nest. |from| lies
// behind the opening mark, so in "(*)" the star is not used twice and the comment stays open.
int SyntaxHighlighter::SkipComment(const QString& text, int from) {
  for (int i = from; i < text.size(); ++i) {
    if (text[i] == '}') return i + 1;
    if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == ')') return i + 2;
  }
  return -1;
}

// A doubled quote stands for a quote inside the string and does not end it: for 'it''s' the search
// from 1 passes the pair at 3 and 4 and returns 7.
int SyntaxHighlighter::SkipString(const QString& text, int from) {
  for (int i = from; i < text.size(); ++i) {
    if (text[i] != '\'') continue;
    if (i + 1 < text.size() && text[i + 1] == '\'') {
      ++i;
      continue;
    }
    return i + 1;
  }
  return -1;
}

void SyntaxHighlighter::highlightBlock(const QString& text) {
  // Plain is set first so that every way out leaves a valid state; only the paths with something
  // still open overwrite it.
  setCurrentBlockState(kPlain);
  int i = 0;
  // What the previous line left open goes on here.
  const int open = previousBlockState();
  // The first line of a document has the previous state -1, which matches neither case.
  if (open == kInComment || open == kInString) {
    const int end = open == kInComment ? SkipComment(text, 0) : SkipString(text, 0);
    const QTextCharFormat& format =
        open == kInComment ? comment_format_ : literal_format_;
    // The whole line lies inside, so the state is handed on. This holds for an empty line too,
    // which would otherwise break the chain.
    if (end < 0) {
      setFormat(0, text.size(), format);
      setCurrentBlockState(open);
      return;
    }
    setFormat(0, end, format);
    i = end;
  }
  while (i < text.size()) {
    const QChar c = text[i];
    // At the end of the line this is a null character, which matches none of the tests below and
    // spares them a bounds check.
    const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
    // Tested before numbers, so "--5" is a comment and not a minus with a number.
    if ((c == '/' && next == '/') || (c == '-' && next == '-')) {
      setFormat(i, text.size() - i, comment_format_);
      return;
    }
    if (c == '{' || (c == '(' && next == '*')) {
      const int end = SkipComment(text, i + (c == '{' ? 1 : 2));
      if (end < 0) {
        setFormat(i, text.size() - i, comment_format_);
        setCurrentBlockState(kInComment);
        return;
      }
      setFormat(i, end - i, comment_format_);
      i = end;
    } else if (c == '\'') {
      const int end = SkipString(text, i + 1);
      if (end < 0) {
        setFormat(i, text.size() - i, literal_format_);
        setCurrentBlockState(kInString);
        return;
      }
      setFormat(i, end - i, literal_format_);
      i = end;
    } else if (IsLetter(c)) {
      // Digits belong to the word once it has begun, so the 1 in "x1" is not coloured as a number.
      int end = i + 1;
      while (end < text.size() && (IsLetter(text[end]) || IsDigit(text[end]))) ++end;
      if (IsKeyword(text.mid(i, end - i))) setFormat(i, end - i, keyword_format_);
      i = end;
    } else if (IsDigit(c) || (c == '-' && IsDigit(next))) {
      int end = i + 1;
      while (end < text.size() && IsDigit(text[end])) ++end;
      // The point is taken only with a digit behind it: "1.5" is one literal, while "1." colours
      // just the 1.
      if (end + 1 < text.size() && text[end] == '.' && IsDigit(text[end + 1])) {
        end += 2;
        while (end < text.size() && IsDigit(text[end])) ++end;
      }
      if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        // The exponent is tried on a separate index, and |end| moves only when a digit is found:
        // "2.5e-3" is taken whole, but in "1e+" the literal stops after the 1.
        int exp = end + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
        if (exp < text.size() && IsDigit(text[exp])) {
          end = exp;
          while (end < text.size() && IsDigit(text[end])) ++end;
        }
      }
      setFormat(i, end - i, literal_format_);
      i = end;
    } else {
      ++i;
    }
  }
}

}  // namespace veldor
