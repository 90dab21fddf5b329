// EditCommands: the Edit menu's commands over the workbench's current
// editor (Cut, Copy, Paste, Select All, Word Wrap, Go to, Find, Find Next,
// Replace) and the caret text of the status bar's help panel.
//
// The Find and Replace dialogs are modeless and keep their texts between
// uses. Searching is always forward and case-sensitive: the dialogs show
// "Match case" ticked, for good, and their word and direction choices
// disabled. Find Next, from the menu and from the find buttons of both
// dialogs, searches for the Find dialog's text. A search that finds nothing
// says "Could not find: " and the text.
#ifndef VELDOR_WORKBENCH_EDIT_COMMANDS_H_
#define VELDOR_WORKBENCH_EDIT_COMMANDS_H_

#include <QDialog>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace veldor {

// "Line: " + (y + 1) + "/" + (line count + 1) + " Col: " + x + "/" +
// (length of line y), for the caret at line y, column x (both from 0). The
// line count leaves out an empty last line.
QString CaretPositionText(const QPlainTextEdit& editor);

// The number of lines, not counting an empty last line.
int LineCount(const QPlainTextEdit& editor);

// Puts the caret at the start of line |line| (from 1) of |editor|, in the
// middle of the view, marks the whole line and gives the editor the focus;
// does nothing for a line the text does not have. The mark stays until
// the editor's extra selections are set again.
void MarkLine(QPlainTextEdit& editor, int line);

class EditCommands : public QObject {
  Q_OBJECT

 public:
  // |dialog_parent| parents the dialogs and message boxes (the main window).
  explicit EditCommands(QWidget* dialog_parent, QObject* parent = nullptr);
  ~EditCommands() override;

  // The editor the commands act on; null makes them do nothing.
  void setCurrentEditor(QPlainTextEdit* editor) { current_ = editor; }
  QPlainTextEdit* currentEditor() const { return current_; }

  // The two editors that Word Wrap switches together.
  void setWrappedEditors(QPlainTextEdit* program, QPlainTextEdit* equations);
  bool wordWrap() const { return word_wrap_; }

  // The dialogs, created on first use; for tests and for placing them.
  QDialog* findDialog();
  QDialog* replaceDialog();

  // Where "Could not find: ..." goes (an error box unless replaced).
  void set_error_shower(std::function<void(const QString&)> show) { show_error_ = std::move(show); }

 public slots:
  void cut();
  void copy();
  void paste();
  void selectAll();
  // Word wrap of both editors; connect a checkable action's toggled().
  void setWordWrap(bool on);
  // Asks for a line number ("Veldor Editor", "Go to line...") and moves the
  // caret to the end of that line: numbers above the line count go to the
  // last line, negative ones to the first, 0 (or an empty answer) nowhere.
  void goToLine();
  // Moves the caret to the end of line |n| (from 1) after the same limits.
  void goToLineNumber(int n);
  void find();
  // Searches forward from the end of the selection (from the start of the
  // text without one) and selects the match; nothing found changes nothing
  // and says so.
  void findNext();
  void replace();
  // The Replace dialog's Replace: the first occurrence in the whole text.
  void replaceFirst();
  // Every occurrence, line by line; says how many through helpText().
  void replaceAll();

 signals:
  void wordWrapChanged(bool on);
  // A line for the window's help panel, e.g. how many Replace All replaced.
  void helpText(const QString& text);

 private:
  QDialog* createFindDialog();
  QDialog* createReplaceDialog();

  QWidget* dialog_parent_;
  QPointer<QPlainTextEdit> current_;
  QPointer<QPlainTextEdit> program_;
  QPointer<QPlainTextEdit> equations_;
  bool word_wrap_ = false;
  QPointer<QDialog> find_dialog_;
  QLineEdit* find_text_ = nullptr;
  QPointer<QDialog> replace_dialog_;
  QLineEdit* replace_find_text_ = nullptr;
  QLineEdit* replace_with_text_ = nullptr;
  std::function<void(const QString&)> show_error_;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_EDIT_COMMANDS_H_
