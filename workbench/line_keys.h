// The keys that act on whole lines in the workbench's editors: Enter
// indents a new empty line like the one above, Ctrl+Y deletes the caret's
// line, Ctrl+D appends today's date to it, Ctrl+J joins it with the next.
#ifndef VELDOR_WORKBENCH_LINE_KEYS_H_
#define VELDOR_WORKBENCH_LINE_KEYS_H_

#include <QObject>

class QEvent;
class QKeyEvent;
class QPlainTextEdit;

namespace veldor {

// After Enter made line y: an empty line y gets the leading blanks of line
// y - 1 (at most 255), with the caret after them.
void IndentNewLine(QPlainTextEdit& editor);
void DeleteCaretLine(QPlainTextEdit& editor);
// Today's date in the regional short date format (QLocale()).
void AppendDateToCaretLine(QPlainTextEdit& editor);
// Line y, one blank, then the next line without its leading blanks.
void JoinCaretLineWithNext(QPlainTextEdit& editor);

// Handles |event| if it is one of the line keys (Enter after its own
// insertion); true when it did.
bool HandleLineKey(QPlainTextEdit& editor, const QKeyEvent& event);

// Gives the editors it is installed on (installEventFilter) the line keys.
class LineKeyFilter : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_LINE_KEYS_H_
