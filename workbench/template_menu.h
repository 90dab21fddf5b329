// TemplateMenu: the program editor's context menu of code templates. Each
// item writes the skeleton of one construct at the caret: it appends to the
// caret's line (or replaces it) and inserts lines below, indented like the
// caret's column; "Program" inserts a whole program above the caret's line.
//
// The declaration items number the names they make (c1, b1, i1, ...); SEND,
// RECEIVE, GUARD, START and WAIT use the number of the channel or guard
// declared last. The main window resets the numbers for a new text.
//
// After an item the caret stands at the end of the first line inserted
// below the caret's line (the line to go on writing), at the end of the
// caret's line when nothing was inserted below it, and for "Program" at the
// end of the main process's empty line.
#ifndef VELDOR_WORKBENCH_TEMPLATE_MENU_H_
#define VELDOR_WORKBENCH_TEMPLATE_MENU_H_

#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

namespace veldor {

// The running numbers of the templates; each is increased before use.
struct TemplateCounters {
  int boolean = 0;   // B
  int integer = 0;   // I
  int real = 0;      // R
  int channel = 0;   // C
  int guard = 0;     // G
  int constant = 0;  // K
  int function = 0;  // F
};

class TemplateMenu : public QMenu {
  Q_OBJECT

 public:
  // One item of the menu; the table of them is in the .cc.
  struct Template;

  explicit TemplateMenu(QPlainTextEdit* program_editor, QWidget* parent = nullptr);

  const TemplateCounters& counters() const { return counters_; }

  // The action of |item| in the submenu |submenu| ("" for the top level).
  QAction* findItem(const QString& submenu, const QString& item) const;

 public slots:
  // New, Open and a start-up load begin the numbering again.
  void resetCounters();

 private:
  void insertTemplate(const Template& t);
  void insertProgram();

  QPointer<QPlainTextEdit> editor_;
  TemplateCounters counters_;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_TEMPLATE_MENU_H_
