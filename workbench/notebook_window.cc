#include "workbench/notebook_window.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include "notebook/notebook_line.h"
#include "workbench/fixed_font.h"
#include "workbench/line_keys.h"

namespace veldor {
namespace {

const char* const kHelp[] = {
    "Quick Help on Notebook:",
    " * Ctrl+D: Insert Todays Date",
    " * Ctrl+E: Evaluate Expression",
    "    * Can use +,-,*,/,^,>,<,=,&,|,~(not) operators",
    "    * and tan,sin,cos,ln,log,exp,pi,sqrt,rand,trunc,round functions",
    "    * There are 26 real vars: $a..$z. Use ':' to assign (eg, $a:4.5)",
    "    * also use ',' for composition (eg, 5+6,5)",
    "    * and val?(then#else) for conditional (eg, $a:$b=1?(1#2))",
    " * Ctrl+J: Join Lines",
    " * Ctrl+Y: Delete Line",
    "",
};

}  // namespace

NotebookWindow::NotebookWindow(std::function<double()> random, QWidget* parent)
    : QWidget(parent, Qt::Window), evaluator_(std::move(random)) {
  setWindowTitle("Notebook");
  resize(388, 164);
  editor_ = new QPlainTextEdit(this);
  editor_->setObjectName("NotebookEdit");
  editor_->setFont(FixedFont());
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(editor_);
  show_message_ = [this](const QString& text) { QMessageBox::warning(this, "Notebook", text); };
}

// The result goes to the end of the text, whatever line was evaluated; a
// fault leaves the text as it was.
void NotebookWindow::evaluateCaretLine() {
  const std::string line = editor_->textCursor().block().text().toStdString();
  const NotebookAnswer answer =
      AnswerLine(evaluator_, line, QLocale().decimalPoint().at(0).toLatin1());
  if (answer.message) show_message_(QString::fromStdString(*answer.message));
  if (answer.line) AppendLine(QString::fromStdString(*answer.line));
}

void NotebookWindow::appendHelp() {
  for (const char* line : kHelp) AppendLine(line);
}

void NotebookWindow::AppendLine(const QString& line) {
  // A cursor of its own inserts at the end without replacing what the user has selected.
  QTextCursor cursor(editor_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText("\n" + line);
}

bool NotebookWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != editor_ || event->type() != QEvent::KeyPress) {
    return QWidget::eventFilter(watched, event);
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  const bool shift = key->modifiers() & Qt::ShiftModifier;
  if (ctrl && !shift && key->key() == Qt::Key_E) {
    evaluateCaretLine();
    return true;
  }
  if (ctrl && shift && key->key() == Qt::Key_H) {
    appendHelp();
    return true;
  }
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    // textCursor() returns a copy, but the insertion moves the editor's caret too, so it stands on
    // the new line before IndentNewLine runs.
    editor_->textCursor().insertBlock();
    IndentNewLine(*editor_);
    return true;
  }
  return HandleLineKey(*editor_, *key) || QWidget::eventFilter(watched, event);
}

}  // namespace veldor
