#include "workbench/edit_commands.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "engine/codes.h"

namespace veldor {
namespace {

// The choices the common dialogs offer. Searching always matches case, so
// "Match case" is shown ticked and cannot be unticked; whole words and the
// Up direction are not offered: shown, but disabled.
QCheckBox* FixedMatchCase() {
  auto* match_case = new QCheckBox(QObject::tr("Match case"));
  match_case->setObjectName("MatchCase");
  match_case->setChecked(true);
  match_case->setToolTip(QObject::tr("Find and Replace always match case"));
  match_case->setFocusPolicy(Qt::NoFocus);
  match_case->setAttribute(Qt::WA_TransparentForMouseEvents);
  QObject::connect(match_case, &QCheckBox::toggled, match_case,
                   [match_case](bool on) { if (!on) match_case->setChecked(true); });
  return match_case;
}

QVBoxLayout* SearchChoices(bool with_direction) {
  auto* choices = new QVBoxLayout;
  auto* whole_word = new QCheckBox(QObject::tr("Match &whole word only"));
  whole_word->setObjectName("WholeWord");
  auto* row = new QHBoxLayout;
  auto* checks = new QVBoxLayout;
  checks->addWidget(whole_word);
  checks->addWidget(FixedMatchCase());
  row->addLayout(checks);
  whole_word->setEnabled(false);
  if (with_direction) {
    auto* direction = new QGroupBox(QObject::tr("Direction"));
    auto* up = new QRadioButton(QObject::tr("&Up"));
    auto* down = new QRadioButton(QObject::tr("&Down"));
    down->setChecked(true);
    auto* d = new QHBoxLayout(direction);
    d->addWidget(up);
    d->addWidget(down);
    direction->setEnabled(false);
    row->addWidget(direction);
  }
  choices->addLayout(row);
  return choices;
}

// The object name lets code find the button in its dialog with findChild(). Both dialogs use the
// same names for the buttons they share.
QPushButton* DialogButton(const QString& text, const char* name) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  return button;
}

// The anchor stays at the start and the caret lands at the end of the range. Offsets from
// toPlainText() serve as positions, since each line break counts as one character in both.
void SelectRange(QPlainTextEdit& editor, int start, int length) {
  QTextCursor cursor = editor.textCursor();
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  editor.setTextCursor(cursor);
}

}  // namespace

// A document has at least one block, even when empty, so empty text gives 0. "ab\n" has two
// blocks, the last one empty, and gives 1.
int LineCount(const QPlainTextEdit& editor) {
  const QTextDocument& document = *editor.document();
  int lines = document.blockCount();
  if (document.lastBlock().text().isEmpty()) --lines;
  return lines;
}

// For "ab\nc" with the caret at position 4 the block number is 1, the line count 2, and the column
// and length both 1: "Line: 2/3 Col: 1/1".
QString CaretPositionText(const QPlainTextEdit& editor) {
  const QTextCursor cursor = editor.textCursor();
  return QString("Line: %1/%2 Col: %3/%4")
      .arg(cursor.blockNumber() + 1)
      .arg(LineCount(editor) + 1)
      .arg(cursor.positionInBlock())
      .arg(cursor.block().text().size());
}

void MarkLine(QPlainTextEdit& editor, int line) {
  const QTextBlock block = editor.document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  editor.setTextCursor(cursor);
  editor.centerCursor();
  QTextEdit::ExtraSelection mark;
  mark.format.setBackground(QColor(255, 220, 200));
  mark.format.setProperty(QTextFormat::FullWidthSelection, true);
  mark.cursor = cursor;
  editor.setExtraSelections({mark});
  editor.setFocus();
}

EditCommands::EditCommands(QWidget* dialog_parent, QObject* parent)
    : QObject(parent), dialog_parent_(dialog_parent) {
  // The default shower opens a modal box and reads dialog_parent_ at the time of the error.
  show_error_ = [this](const QString& text) { QMessageBox::critical(dialog_parent_, tr("Error"), text); };
}

// The parent window may already have deleted the dialogs; the QPointers are then null and deleting
// them does nothing. With a null parent this is the only place that frees them.
EditCommands::~EditCommands() {
  delete find_dialog_;
  delete replace_dialog_;
}

// Only stores the editors. Their wrap mode stays as it is until the next setWordWrap().
void EditCommands::setWrappedEditors(QPlainTextEdit* program, QPlainTextEdit* equations) {
  program_ = program;
  equations_ = equations;
}

void EditCommands::cut() {
  if (current_) current_->cut();
}

void EditCommands::copy() {
  if (current_) current_->copy();
}

void EditCommands::paste() {
  if (current_) current_->paste();
}

void EditCommands::selectAll() {
  if (current_) current_->selectAll();
}

// The state is stored before the signal goes out, so a slot that calls wordWrap() sees the new
// value. The signal is sent on every call, even when nothing changed.
void EditCommands::setWordWrap(bool on) {
  word_wrap_ = on;
  const auto mode = on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
  for (QPlainTextEdit* editor : {program_.data(), equations_.data()})
    if (editor) editor->setLineWrapMode(mode);
  emit wordWrapChanged(on);
}

void EditCommands::goToLine() {
  if (!current_) return;
  // Cancel returns an empty string, so it is handled like an empty answer and the caret stays.
  const QString answer = QInputDialog::getText(dialog_parent_, "Veldor Editor", "Go to line...");
  goToLineNumber(static_cast<int>(static_cast<std::int32_t>(TextToInt64(answer.toStdString()))));
}

// The order of the limits matters. With 20 lines, 999 becomes 20, -5 becomes 1, and 0 passes both
// limits and returns. In an empty editor the count is 0, so 5 becomes 0 and returns too.
void EditCommands::goToLineNumber(int n) {
  if (!current_) return;
  const int lines = LineCount(*current_);
  if (n > lines) n = lines;
  if (n < 0) n = 1;
  if (n < 1) return;
  QTextCursor cursor(current_->document()->findBlockByNumber(n - 1));
  cursor.movePosition(QTextCursor::EndOfBlock);
  current_->setTextCursor(cursor);
  current_->ensureCursorVisible();
  current_->setFocus();
}

// Creating the dialog also sets find_text_, so findNext() has nothing to search for until this has
// run once.
QDialog* EditCommands::findDialog() {
  if (!find_dialog_) find_dialog_ = createFindDialog();
  return find_dialog_;
}

QDialog* EditCommands::replaceDialog() {
  if (!replace_dialog_) replace_dialog_ = createReplaceDialog();
  return replace_dialog_;
}

QDialog* EditCommands::createFindDialog() {
  auto* dialog = new QDialog(dialog_parent_);
  dialog->setObjectName("FindDialog");
  dialog->setWindowTitle(tr("Find"));
  find_text_ = new QLineEdit;
  find_text_->setObjectName("FindText");
  auto* label = new QLabel(tr("Fi&nd what:"));
  label->setBuddy(find_text_);
  QPushButton* find_next = DialogButton(tr("&Find Next"), "FindNextButton");
  find_next->setDefault(true);
  QPushButton* cancel = DialogButton(tr("Cancel"), "CancelButton");
  connect(find_next, &QPushButton::clicked, this, &EditCommands::findNext);
  connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);

  auto* grid = new QGridLayout(dialog);
  grid->addWidget(label, 0, 0);
  grid->addWidget(find_text_, 0, 1);
  grid->addWidget(find_next, 0, 2);
  grid->addLayout(SearchChoices(true), 1, 0, 1, 2);
  grid->addWidget(cancel, 1, 2, Qt::AlignTop);
  return dialog;
}

QDialog* EditCommands::createReplaceDialog() {
  auto* dialog = new QDialog(dialog_parent_);
  dialog->setObjectName("ReplaceDialog");
  dialog->setWindowTitle(tr("Replace"));
  replace_find_text_ = new QLineEdit;
  replace_find_text_->setObjectName("FindText");
  replace_with_text_ = new QLineEdit;
  replace_with_text_->setObjectName("ReplaceText");
  auto* find_label = new QLabel(tr("Fi&nd what:"));
  find_label->setBuddy(replace_find_text_);
  auto* with_label = new QLabel(tr("Re&place with:"));
  with_label->setBuddy(replace_with_text_);
  QPushButton* find_next = DialogButton(tr("&Find Next"), "FindNextButton");
  find_next->setDefault(true);
  QPushButton* replace = DialogButton(tr("&Replace"), "ReplaceButton");
  QPushButton* replace_all = DialogButton(tr("Replace &All"), "ReplaceAllButton");
  QPushButton* cancel = DialogButton(tr("Cancel"), "CancelButton");
  connect(find_next, &QPushButton::clicked, this, &EditCommands::findNext);
  connect(replace, &QPushButton::clicked, this, &EditCommands::replaceFirst);
  connect(replace_all, &QPushButton::clicked, this, &EditCommands::replaceAll);
  connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {find_next, replace, replace_all, cancel}) buttons->addWidget(b);
  buttons->addStretch();
  auto* grid = new QGridLayout(dialog);
  grid->addWidget(find_label, 0, 0);
  grid->addWidget(replace_find_text_, 0, 1);
  grid->addWidget(with_label, 1, 0);
  grid->addWidget(replace_with_text_, 1, 1);
  grid->addLayout(SearchChoices(false), 2, 0, 1, 2);
  grid->setRowStretch(3, 1);
  grid->addLayout(buttons, 0, 2, 4, 1);
  return dialog;
}

void EditCommands::find() {
  QDialog* dialog = findDialog();
  // show() alone would leave a dialog that is already open behind other windows, so it is also
  // raised and activated.
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void EditCommands::replace() {
  QDialog* dialog = replaceDialog();
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void EditCommands::findNext() {
  if (!current_ || !find_text_ || find_text_->text().isEmpty()) return;
  const QTextCursor cursor = current_->textCursor();
  const int from = cursor.hasSelection() ? cursor.selectionEnd() : 0;
  const QString wanted = find_text_->text();
  const int at = current_->toPlainText().indexOf(wanted, from, Qt::CaseSensitive);
  if (at < 0) {
    show_error_("Could not find: " + wanted);
    return;
  }
  current_->setFocus();
  SelectRange(*current_, at, wanted.size());
}

void EditCommands::replaceFirst() {
  if (!current_ || !replace_find_text_) return;
  const QString wanted = replace_find_text_->text();
  // An empty search text counts as not found, because indexOf() would match it at position 0.
  const int at = wanted.isEmpty() ? -1 : current_->toPlainText().indexOf(wanted, 0, Qt::CaseSensitive);
  if (at < 0) {
    show_error_("Could not find: " + wanted);
    return;
  }
  SelectRange(*current_, at, wanted.size());
  // insertText() replaces the selection just made, so the match must be selected first.
  current_->textCursor().insertText(replace_with_text_->text());
}

// Line by line, so an occurrence that a line break would split is not one.
void EditCommands::replaceAll() {
  if (!current_ || !replace_find_text_) return;
  const QString wanted = replace_find_text_->text();
  if (wanted.isEmpty()) return;
  const QString with = replace_with_text_->text();
  int replaced = 0;
  QTextCursor cursor(current_->document());
  cursor.beginEditBlock();
  for (QTextBlock block = current_->document()->begin(); block.isValid(); block = block.next()) {
    QString line = block.text();
    // QString::count would also count overlapping occurrences, which
    // replace() does not replace.
    int in_line = 0;
    for (int at = line.indexOf(wanted, 0, Qt::CaseSensitive); at >= 0;
         at = line.indexOf(wanted, at + wanted.size(), Qt::CaseSensitive)) {
      ++in_line;
    }
    if (in_line == 0) continue;
    replaced += in_line;
    line.replace(wanted, with, Qt::CaseSensitive);
    cursor.setPosition(block.position());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(line);
  }
  cursor.endEditBlock();
  if (replaced == 0) {
    show_error_("Could not find: " + wanted);
    return;
  }
  emit helpText(replaced == 1 ? tr("Replaced 1 occurrence of \"%1\"").arg(wanted)
                              : tr("Replaced %1 occurrences of \"%2\"").arg(replaced).arg(wanted));
}

}  // namespace veldor
