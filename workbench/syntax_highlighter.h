// SyntaxHighlighter: colours a Veldor program as the scanner reads it:
// keywords (in any case), comments of the four kinds, string and number
// literals. Block comments and strings may span lines, so the block state
// says what the previous line left open.
#ifndef VELDOR_WORKBENCH_SYNTAX_HIGHLIGHTER_H_
#define VELDOR_WORKBENCH_SYNTAX_HIGHLIGHTER_H_

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QTextBlock;
class QTextDocument;

namespace veldor {

class SyntaxHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  explicit SyntaxHighlighter(QTextDocument* document);

  // Whether |word| is one of the scanner's keywords, whatever its case.
  static bool IsKeyword(const QString& word);

  // Whether |block|, as coloured, holds something besides blanks and
  // comments: a line the compiler reads code from.
  bool HoldsCode(const QTextBlock& block) const;

  const QTextCharFormat& keyword_format() const { return keyword_format_; }
  const QTextCharFormat& comment_format() const { return comment_format_; }
  const QTextCharFormat& literal_format() const { return literal_format_; }

 protected:
  void highlightBlock(const QString& text) override;

 private:
  enum State { kPlain = 0, kInComment = 1, kInString = 2 };

  int SkipComment(const QString& text, int from);
  int SkipString(const QString& text, int from);

  QTextCharFormat keyword_format_;
  QTextCharFormat comment_format_;
  QTextCharFormat literal_format_;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_SYNTAX_HIGHLIGHTER_H_
