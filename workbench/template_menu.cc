/*
 * Builds the template menu from one static table and writes the chosen text into the editor. The
 * constructor ties each action to its table row; insertTemplate fills the placeholders from the
 * caret column and the counters, rewrites the caret's line in a single edit and then places the
 * caret. Rows that declare a name raise their counter, while rows that use a channel or guard only
 * read it, so the two kinds work together through counters_. The whole program is inserted by a
 * path of its own that leaves the counters alone.
 */
#include "workbench/template_menu.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>
#include <vector>

namespace veldor {

// In the texts "{P}" stands for the caret column's indentation, "{Q}" for
// one two blanks shorter, and "#" for the template's counter.
struct TemplateMenu::Template {
  // kAppend keeps the text of the caret's line and adds to its end, wherever the caret stands in
  // it. kReplace drops that text, which is why such templates begin with their own indentation.
  enum class Line { kAppend, kReplace };

  const char* submenu;
  const char* caption;
  Line line;
  const char* text;
  // The caret goes to the first of these lines; with none, as for WHEN DO, it stays on its own
  // line.
  std::vector<const char*> below;
  // Null for a template without a number. A pointer to member lets the table name a counter before
  // any menu exists.
  int TemplateCounters::*counter = nullptr;
  bool increase = false;
  bool separator_after = false;
};

namespace {

using Line = TemplateMenu::Template::Line;
// Limits the blanks put before a line: a caret in column 300 still indents by 255.
constexpr int kMaxIndent = 255;
constexpr int TemplateCounters::*kChannel = &TemplateCounters::channel;
constexpr int TemplateCounters::*kGuard = &TemplateCounters::guard;

// One line of nothing but indentation, so writing goes on below in the same column.
const std::vector<const char*> kIndented = {"{P}"};
const std::vector<const char*> kEmptyLine = {""};
// Has no indentation mark, so a function starts at the left edge; the caret lands on the SEQ line,
// the first one below.
const std::vector<const char*> kFunctionBody = {"SEQ", "  ", "  RETURN ;", "ENDSEQ;"};

// kProgramBodyLine is a zero-based index into this list: VELDOR is 0, SEQ is 12 and the blank body
// line is 13. Adding or removing a line before the body means changing it as well. The names c0
// and i do not clash with the numbered ones, which start at 1.
const char* const kProgram[] = {
    "VELDOR netName(0,0) IS --NORESET ",
    "---- Constant Definitions",
    "CONST",
    "  c0 = 0;",
    "",
    "---- Variable Declarations",
    "VAR",
    "  i  : integer;",
    "",
    "---- Function Declarations",
    "",
    "---- Main Process Declaration",
    "SEQ",
    "  ",
    "ENDSEQ;",
    "ENDDEF.",
    "",
    "",
};
// Where the main process's body goes.
constexpr int kProgramBodyLine = 13;

}  // namespace

// The menu in order; a submenu starts where its name first appears.
static const std::vector<TemplateMenu::Template>& Templates() {
  using T = TemplateMenu::Template;
  // Static because the actions keep references to the rows for as long as a menu exists. Rows of
  // one submenu must stand together: the constructor compares a row only with the submenu it
  // opened last, so a stray row would open a second one of the same name.
  static const std::vector<T> kTemplates = {
      {"Primitive", "SKIP", Line::kAppend, "SKIP; ", kIndented},
      {"Primitive", "STOP", Line::kAppend, "STOP; ", kIndented},
      {"Primitive", "ASSIGN", Line::kAppend, " := ; ", kIndented},
      {"Primitive", "SEND", Line::kAppend, "SEND  TO c#;", kIndented, kChannel},
      {"Primitive", "RECEIVE", Line::kAppend, "RECEIVE  FROM c#;", kIndented, kChannel},
      {"Block", "SEQ", Line::kReplace, "{P}SEQ", {"{P}  ", "{P}ENDSEQ;"}},
      {"Block", "PAR", Line::kReplace, "{P}PAR", {"{P}  ", "{P}ENDPAR;"}},
      {"Block", "LOCK", Line::kReplace, "{P}LOCK lockVar;", {"{P}  ", "{P}ENDLOCK;"}},
      {"Block", "CHOOSE", Line::kReplace, "{P}CHOOSE", {"{P}  ", "{P}ENDCHOOSE;"}},
      {"Block", "ASM", Line::kReplace, "{P}ASM",
       {"{P}  bgn(t+1) = sigma( ); -- receive from 1.0*In(t)", "{P}  ",
        "{P}  x01(t+1) = sigma( M * bgn(t) + alfaI(-12) * x01(t) - alfaR(1.234e3) ); ",
        "{P}  end(t+1) = sigma( 2 * bgn(t) - 1 ); -- send to 1.0*Out(t)", "{P}ENDASM; "},
       nullptr, false, true},
      {"Block", "EXCEPTION", Line::kReplace, "{Q}EXCEPTION ", kIndented},
      {"Block", "WHEN DO", Line::kAppend, "WHEN excp DO ", {}},
      {"Block", "RAISE", Line::kAppend, "RAISE excp; ", kIndented, nullptr, false, true},
      {"Block", "RESET", Line::kAppend, "RESET; ", kIndented},
      {"Block", "ABORT", Line::kAppend, "ABORT; ", kIndented},
      {"Block", "RETRY", Line::kAppend, "RETRY; ", kIndented},
      {"Block", "RETURN", Line::kAppend, "RETURN ; ", kIndented},
      {"Structured", "IF THEN", Line::kAppend, "IF  THEN ", {"{P}  ", "{P}ELSE SKIP; "}},
      {"Structured", "IF THEN ELSE", Line::kAppend, "IF  THEN ", {"{P}  ", "{P}ELSE ; "},
       nullptr, false, true},
      {"Structured", "WHILE", Line::kAppend, "WHILE  DO ", {"{P}  "}},
      {"Structured", "REPEAT", Line::kAppend, "REPEAT ", {"{P}  ", "{P}UNTIL ; "}, nullptr, false, true},
      {"Structured", "BREAK", Line::kAppend, "BREAK; ", kIndented},
      {"Structured", "CONTINUE", Line::kAppend, "CONTINUE; ", kIndented},
      {"Others", "TRY", Line::kAppend, "TRY ( ) ", kIndented},
      {"Others", "DELAY", Line::kAppend, "DELAY ( ) ", kIndented},
      {"Others", "CYCLE", Line::kAppend, "CYCLE ( ) ", kIndented, nullptr, false, true},
      {"Others", "GUARD", Line::kAppend, "GUARD ", {"{P}  ", "{P}WITH g#;"}, kGuard},
      {"Others", "START", Line::kAppend, "START g#;", kIndented, kGuard},
      {"Others", "WAIT", Line::kAppend, "WAIT g#;", kIndented, kGuard},
      {"Declaration", "Constant", Line::kAppend, "  c# =  ; ", kEmptyLine, &TemplateCounters::constant, true, true},
      {"Declaration", "Boolean Variable", Line::kAppend, "  b# : boolean; ", kEmptyLine, &TemplateCounters::boolean, true},
      {"Declaration", "Integer Variable", Line::kAppend, "  i# : integer; ", kEmptyLine, &TemplateCounters::integer, true},
      {"Declaration", "Real Variable", Line::kAppend, "  r# : real; ", kEmptyLine, &TemplateCounters::real, true},
      {"Declaration", "Channel Variable", Line::kAppend, "  c# : channel; ", kEmptyLine, kChannel, true},
      {"Declaration", "Guard Variable", Line::kAppend, "  g# : guard; ", kEmptyLine, kGuard, true, true},
      {"Declaration", "Boolean Function", Line::kAppend, "FUNCTION func#( ) IS BOOLEAN ", kFunctionBody,
       &TemplateCounters::function, true},
      {"Declaration", "Integer Function", Line::kAppend, "FUNCTION func#( ) IS INTEGER ", kFunctionBody,
       &TemplateCounters::function, true},
      {"Declaration", "Real Function", Line::kAppend, "FUNCTION func#( ) IS REAL ", kFunctionBody,
       &TemplateCounters::function, true},
      {"Declaration", "Procedure", Line::kAppend, "FUNCTION func#( ) IS NIL ", {"SEQ", "  ", "ENDSEQ;"},
       &TemplateCounters::function, true},
  };
  return kTemplates;
}

TemplateMenu::TemplateMenu(QPlainTextEdit* program_editor, QWidget* parent)
    : QMenu(parent), editor_(program_editor) {
  QMenu* submenu = nullptr;
  for (const Template& t : Templates()) {
    if (submenu == nullptr || submenu->title() != t.submenu) submenu = addMenu(t.submenu);
    // Captures the row by reference, which is sound because it refers into the static table and
    // not to a loop copy.
    submenu->addAction(t.caption, this, [this, &t] { insertTemplate(t); });
    if (t.separator_after) submenu->addSeparator();
  }
  addAction("Program", this, &TemplateMenu::insertProgram);
}

// Looks through one level only. Separators and entries that open a submenu are skipped, so asking
// the top level for "Block" gives null, as does an unknown submenu or item.
QAction* TemplateMenu::findItem(const QString& submenu, const QString& item) const {
  const QMenu* menu = this;
  if (!submenu.isEmpty()) {
    menu = nullptr;
    for (QAction* a : actions())
      if (a->menu() && a->menu()->title() == submenu) menu = a->menu();
    if (menu == nullptr) return nullptr;
  }
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && !a->menu() && a->text() == item) return a;
  return nullptr;
}

// All counters go back to 0, so the next constant declared is c1 again.
void TemplateMenu::resetCounters() { counters_ = TemplateCounters(); }

void TemplateMenu::insertTemplate(const Template& t) {
  // The QPointer turns null when the editor is destroyed, and the action then does nothing.
  if (!editor_) return;
  QTextCursor cursor = editor_->textCursor();
  // Counts characters, not screen columns, so a tab adds a single blank.
  const int x = std::min(cursor.positionInBlock(), kMaxIndent);
  const QString p(x, ' ');
  // Two blanks less than the caret column but not below zero: column 6 gives 4, columns 0 to 2
  // give 0.
  const QString q(x > 2 ? x - 2 : 0, ' ');
  // Raised before it is read, so the first integer variable is i1. After two channel declarations
  // SEND, which does not raise it, writes c2.
  if (t.counter != nullptr && t.increase) ++(counters_.*t.counter);
  const QString number = t.counter != nullptr ? QString::number(counters_.*t.counter) : QString();
  const auto expand = [&](const char* text) {
    return QString::fromLatin1(text).replace("{P}", p).replace("{Q}", q).replace("#", number);
  };

  const QTextBlock block = cursor.block();
  // Remembered as a number because the insertion changes the blocks; the caret's line keeps its
  // number, since new lines come after it.
  const int y = block.blockNumber();
  QString lines = t.line == Line::kAppend ? block.text() + expand(t.text) : expand(t.text);
  for (const char* below : t.below) lines += '\n' + expand(below);
  // Groups the change into one undo step.
  cursor.beginEditBlock();
  cursor.setPosition(block.position());
  // Selects the line without its line break, so the insertion replaces the text and leaves the
  // following line separate.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(lines);
  cursor.endEditBlock();

  QTextCursor caret(editor_->document()->findBlockByNumber(y + (t.below.empty() ? 0 : 1)));
  caret.movePosition(QTextCursor::EndOfBlock);
  editor_->setTextCursor(caret);
}

// The caret's line moves down, unchanged, below the program.
void TemplateMenu::insertProgram() {
  if (!editor_) return;
  const QTextBlock block = editor_->textCursor().block();
  const int first = block.blockNumber();
  QStringList lines;
  for (const char* line : kProgram) lines << line;
  // This cursor stands at the start of the caret's line, whatever the column, so the line is not
  // split.
  QTextCursor cursor(block);
  // The 18 lines are joined by 17 breaks, and the one added here makes 18: a caret line numbered 4
  // becomes 22, and the body line is 4 + 13 = 17.
  cursor.insertText(lines.join('\n') + '\n');
  QTextCursor caret(editor_->document()->findBlockByNumber(first + kProgramBodyLine));
  caret.movePosition(QTextCursor::EndOfBlock);
  editor_->setTextCursor(caret);
}

}  // namespace veldor
