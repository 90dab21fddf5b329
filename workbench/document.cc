#include "workbench/document.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace veldor {

EditorDocument::EditorDocument(QPlainTextEdit* editor, QString untitled_name, QString suffix)
    : editor_(editor), untitled_name_(std::move(untitled_name)), suffix_(std::move(suffix)) {}

bool EditorDocument::modified() const { return editor_->document()->isModified(); }

void EditorDocument::Load(const QString& path, const QByteArray& bytes,
                          const DecodedText& decoded) {
  editor_->setPlainText(decoded.text);
  editor_->document()->setModified(false);
  path_ = path;
  layout_ = decoded.layout;
  // Also what the decoding could not foresee counts: the bytes are kept
  // only when the lines as shown give them back.
  int bad_line = 0;
  keeps_file_bytes_ = decoded.line_ends_kept && Bytes(&bad_line) == bytes;
}

void EditorDocument::Start(const QString& text, const QString& untitled_name) {
  editor_->setPlainText(text);
  editor_->document()->setModified(false);
  path_.clear();
  untitled_name_ = untitled_name;
  layout_ = TextLayout{};
  keeps_file_bytes_ = true;
}

void EditorDocument::Saved(const QString& path) {
  path_ = path;
  keeps_file_bytes_ = true;
  editor_->document()->setModified(false);
}

// The blocks' own texts: toPlainText() would turn no-break spaces into
// blanks.
QStringList EditorDocument::Lines() const {
  QStringList lines;
  for (QTextBlock block = editor_->document()->begin(); block.isValid(); block = block.next()) {
    lines << block.text();
  }
  return lines;
}

std::optional<QByteArray> EditorDocument::Bytes(int* bad_line) const {
  return EncodeLines(Lines(), layout_, bad_line);
}

}  // namespace veldor
