/*
 * Gives a QPlainTextEdit extra keys that work on whole lines. LineKeyFilter::eventFilter() carries
 * out a plain Return itself, with indentation, and hands other key presses to HandleLineKey(),
 * which picks the edit for Ctrl+Y, Ctrl+D or Ctrl+J. A result of true stops the event, so the
 * editor does not act on the same key as well. The edits work on a copy of the editor's cursor and
 * put it back with setTextCursor().
 */
#include "workbench/line_keys.h"

#include <QDate>
#include <QKeyEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace veldor {
namespace {

// Only spaces count; a tab ends the run.
int LeadingBlanks(const QString& text) {
  int n = 0;
  while (n < text.size() && text[n] == ' ') ++n;
  return n;
}

}  // namespace

void IndentNewLine(QPlainTextEdit& editor) {
  QTextCursor cursor = editor.textCursor();
  const QTextBlock line = cursor.block();
  const QTextBlock above = line.previous();
  // Return in the middle of a line leaves text on the new line, which then gets no indent. The
  // first line has none above to copy from.
  if (!line.text().isEmpty() || !above.isValid()) return;
  const int blanks = std::min(255, LeadingBlanks(above.text()));
  cursor.insertText(QString(blanks, ' '));
  editor.setTextCursor(cursor);
}

void DeleteCaretLine(QPlainTextEdit& editor) {
  QTextCursor cursor = editor.textCursor();
  // The edit block makes the whole change one undo step.
  cursor.beginEditBlock();
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  // Taking the line break too lets the next line move up; the move fails only at the end of the
  // document.
  if (!cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor)) {
    // The last line: take the line break before it instead.
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::PreviousCharacter);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  }
  cursor.removeSelectedText();
  cursor.endEditBlock();
  editor.setTextCursor(cursor);
}

void AppendDateToCaretLine(QPlainTextEdit& editor) {
  QTextCursor cursor = editor.textCursor();
  // The date goes to the line's end wherever the caret stands, with no blank before it.
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
  editor.setTextCursor(cursor);
}

void JoinCaretLineWithNext(QPlainTextEdit& editor) {
  QTextCursor cursor = editor.textCursor();
  const QTextBlock next = cursor.block().next();
  if (!next.isValid()) return;
  cursor.beginEditBlock();
  cursor.movePosition(QTextCursor::EndOfBlock);
  // Selects the line break and then the next line's indent, so that one blank replaces both: "a"
  // above "   b" becomes "a b".
  cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, LeadingBlanks(next.text()));
  cursor.insertText(" ");
  cursor.endEditBlock();
  editor.setTextCursor(cursor);
}

bool LineKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  auto* editor = qobject_cast<QPlainTextEdit*>(watched);
  if (editor == nullptr || event->type() != QEvent::KeyPress) {
    return QObject::eventFilter(watched, event);
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    // Return with a modifier is left to the editor.
    if (key->modifiers() != Qt::NoModifier) return false;
    editor->textCursor().insertBlock();
    IndentNewLine(*editor);
    return true;
  }
  return HandleLineKey(*editor, *key);
}

bool HandleLineKey(QPlainTextEdit& editor, const QKeyEvent& event) {
  const bool ctrl = event.modifiers() & Qt::ControlModifier;
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  if (ctrl && !shift && event.key() == Qt::Key_Y) {
    DeleteCaretLine(editor);
    return true;
  }
  if (ctrl && !shift && event.key() == Qt::Key_D) {
    AppendDateToCaretLine(editor);
    return true;
  }
  if (ctrl && !shift && event.key() == Qt::Key_J) {
    JoinCaretLineWithNext(editor);
    return true;
  }
  return false;
}

}  // namespace veldor
