// The code-template menu on a real program editor: its structure and the
// exact text of every item.
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

#include "workbench/template_menu.h"

namespace {

// Each test triggers menu items on a live editor and compares the whole resulting text, so a
// single stray blank or line break counts. Choose is the common path: it puts the caret in place
// through PlaceCaret, looks the item up, triggers it and reads the document back. The two
// table-driven tests get their rows from the slot of the same name ending in _data. Numbered names
// depend on counters kept by the menu, so a test builds its own menu to start them afresh, and the
// counter test reuses one menu on purpose.
void PlaceCaret(QPlainTextEdit& editor, int line, int column) {
  QTextCursor cursor(editor.document()->findBlockByNumber(line));
  cursor.setPosition(cursor.position() + column);
  // The cursor is only a copy; the editor's own caret moves when it is handed back here.
  editor.setTextCursor(cursor);
}

// Chooses |item| with the caret at |line|, |column| and returns the text.
QString Choose(veldor::TemplateMenu& menu, QPlainTextEdit& editor, const QString& submenu,
               const QString& item, int line, int column) {
  PlaceCaret(editor, line, column);
  QAction* action = menu.findItem(submenu, item);
  // A missing item becomes the returned text, so the caller's comparison fails and shows which
  // caption was not found.
  if (action == nullptr) return "no item " + submenu + "/" + item;
  // The text is read straight after this call, so the item has to do its work within trigger().
  action->trigger();
  return editor.toPlainText();
}

QStringList Captions(const QMenu& menu) {
  QStringList captions;
  // Showing separators as "-" lets the expected lists check where the groups divide as well as the
  // captions.
  for (const QAction* a : menu.actions()) captions << (a->isSeparator() ? QString("-") : a->text());
  return captions;
}

// The text stands for the whole caret line, so every line carries the caret's four blanks itself.
// The blanks at line ends and the line of six blanks are part of the expected result.
const char* const kAsm =
    "    ASM\n"
    "      bgn(t+1) = sigma( ); -- receive from 1.0*In(t)\n"
    "      \n"
    "      x01(t+1) = sigma( M * bgn(t) + alfaI(-12) * x01(t) - alfaR(1.234e3) ); \n"
    "      end(t+1) = sigma( 2 * bgn(t) - 1 ); -- send to 1.0*Out(t)\n"
    "    ENDASM; ";

}  // namespace

class TemplateMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void HasTheFiveSubmenusAndProgram() {
    QPlainTextEdit editor;
    veldor::TemplateMenu menu(&editor);
    // A wrong number of entries ends the test here, which keeps the indexing in the loop below
    // within range.
    QCOMPARE(Captions(menu), QStringList({"Primitive", "Block", "Structured", "Others", "Declaration", "Program"}));
    const QList<QStringList> expected = {
        {"SKIP", "STOP", "ASSIGN", "SEND", "RECEIVE"},
        {"SEQ", "PAR", "LOCK", "CHOOSE", "ASM", "-", "EXCEPTION", "WHEN DO", "RAISE", "-", "RESET", "ABORT",
         "RETRY", "RETURN"},
        {"IF THEN", "IF THEN ELSE", "-", "WHILE", "REPEAT", "-", "BREAK", "CONTINUE"},
        {"TRY", "DELAY", "CYCLE", "-", "GUARD", "START", "WAIT"},
        {"Constant", "-", "Boolean Variable", "Integer Variable", "Real Variable", "Channel Variable",
         "Guard Variable", "-", "Boolean Function", "Integer Function", "Real Function", "Procedure"},
    };
    // The loop covers the first five entries only. The sixth, Program, is an item of the top level
    // and has no list of its own here.
    for (int i = 0; i < expected.size(); ++i) QCOMPARE(Captions(*menu.actions()[i]->menu()), expected[i]);
  }

  // Each item chosen on a fresh menu with the caret at column 4 of the
  // blank line "    " between "a" and "z".
  void EveryItemWritesItsText_data() {
    // QFETCH finds these columns by name and type, so a change here has to be made in the test
    // slot too.
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("lines");  // what replaces the line "    "
    // With a fresh menu, declarations are numbered 1 and references to channels or guards 0,
    // whatever the order of the rows. Declared variables and constants stand two blanks deeper
    // than the caret and end with a line break, which leaves an empty line before "z". In the
    // function templates only the first line keeps the four blanks; the lines from SEQ on start
    // from column 0.
    const struct {
      const char* submenu;
      const char* item;
      const char* lines;
    } kCases[] = {
        {"Primitive", "SKIP", "    SKIP; \n    "},
        {"Primitive", "STOP", "    STOP; \n    "},
        {"Primitive", "ASSIGN", "     := ; \n    "},
        {"Primitive", "SEND", "    SEND  TO c0;\n    "},
        {"Primitive", "RECEIVE", "    RECEIVE  FROM c0;\n    "},
        {"Block", "SEQ", "    SEQ\n      \n    ENDSEQ;"},
        {"Block", "PAR", "    PAR\n      \n    ENDPAR;"},
        {"Block", "LOCK", "    LOCK lockVar;\n      \n    ENDLOCK;"},
        {"Block", "CHOOSE", "    CHOOSE\n      \n    ENDCHOOSE;"},
        {"Block", "ASM", kAsm},
        {"Block", "EXCEPTION", "  EXCEPTION \n    "},
        {"Block", "WHEN DO", "    WHEN excp DO "},
        {"Block", "RAISE", "    RAISE excp; \n    "},
        {"Block", "RESET", "    RESET; \n    "},
        {"Block", "ABORT", "    ABORT; \n    "},
        {"Block", "RETRY", "    RETRY; \n    "},
        {"Block", "RETURN", "    RETURN ; \n    "},
        {"Structured", "IF THEN", "    IF  THEN \n      \n    ELSE SKIP; "},
        {"Structured", "IF THEN ELSE", "    IF  THEN \n      \n    ELSE ; "},
        {"Structured", "WHILE", "    WHILE  DO \n      "},
        {"Structured", "REPEAT", "    REPEAT \n      \n    UNTIL ; "},
        {"Structured", "BREAK", "    BREAK; \n    "},
        {"Structured", "CONTINUE", "    CONTINUE; \n    "},
        {"Others", "TRY", "    TRY ( ) \n    "},
        {"Others", "DELAY", "    DELAY ( ) \n    "},
        {"Others", "CYCLE", "    CYCLE ( ) \n    "},
        {"Others", "GUARD", "    GUARD \n      \n    WITH g0;"},
        {"Others", "START", "    START g0;\n    "},
        {"Others", "WAIT", "    WAIT g0;\n    "},
        {"Declaration", "Constant", "      c1 =  ; \n"},
        {"Declaration", "Boolean Variable", "      b1 : boolean; \n"},
        {"Declaration", "Integer Variable", "      i1 : integer; \n"},
        {"Declaration", "Real Variable", "      r1 : real; \n"},
        {"Declaration", "Channel Variable", "      c1 : channel; \n"},
        {"Declaration", "Guard Variable", "      g1 : guard; \n"},
        {"Declaration", "Boolean Function", "    FUNCTION func1( ) IS BOOLEAN \nSEQ\n  \n  RETURN ;\nENDSEQ;"},
        {"Declaration", "Integer Function", "    FUNCTION func1( ) IS INTEGER \nSEQ\n  \n  RETURN ;\nENDSEQ;"},
        {"Declaration", "Real Function", "    FUNCTION func1( ) IS REAL \nSEQ\n  \n  RETURN ;\nENDSEQ;"},
        {"Declaration", "Procedure", "    FUNCTION func1( ) IS NIL \nSEQ\n  \nENDSEQ;"},
    };
    // The caption alone serves as the row's name, since no caption occurs in two submenus.
    for (const auto& c : kCases)
      QTest::newRow(c.item) << QString(c.submenu) << QString(c.item) << QString(c.lines);
  }

  void EveryItemWritesItsText() {
    QFETCH(QString, submenu);
    QFETCH(QString, item);
    QFETCH(QString, lines);
    QPlainTextEdit editor;
    // The neighbours "a" and "z" reveal an item that changes anything outside the caret's line.
    editor.setPlainText("a\n    \nz");
    veldor::TemplateMenu menu(&editor);
    QCOMPARE(Choose(menu, editor, submenu, item, 1, 4), "a\n" + lines + "\nz");
  }

  void ProgramGoesAboveTheCaretLine() {
    QPlainTextEdit editor;
    // The caret will stand inside "me", which shows that the program is put before the whole line
    // and does not split it.
    editor.setPlainText("keep\nme");
    veldor::TemplateMenu menu(&editor);
    const QString program =
        "VELDOR netName(0,0) IS --NORESET \n"
        "---- Constant Definitions\n"
        "CONST\n"
        "  c0 = 0;\n"
        "\n"
        "---- Variable Declarations\n"
        "VAR\n"
        "  i  : integer;\n"
        "\n"
        "---- Function Declarations\n"
        "\n"
        "---- Main Process Declaration\n"
        "SEQ\n"
        "  \n"
        "ENDSEQ;\n"
        "ENDDEF.\n"
        "\n"
        "\n";
    // The empty submenu name selects an item of the menu's top level.
    QCOMPARE(Choose(menu, editor, "", "Program", 1, 1), "keep\n" + program + "me");
    // The caret waits in the main process.
    QCOMPARE(editor.textCursor().blockNumber(), 1 + 13);
    // Block 14 is "keep" plus the thirteen template lines above the blank one in SEQ; column 2 is
    // the end of that line's indent.
    QCOMPARE(editor.textCursor().positionInBlock(), 2);
  }

  // SEQ replaces a line's text; EXCEPTION is indented two blanks less than
  // the caret; the caret's line keeps its text for the appending items.
  void IndentsByTheCaretColumn_data() {
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    // The old statement disappears, and the caret's column 2 sets the indent: SEQ at 2, the body
    // at 4.
    QTest::newRow("SEQ over text") << "Block" << "SEQ" << "  x := 1;" << 2 << "  SEQ\n    \n  ENDSEQ;";
    QTest::newRow("EXCEPTION at 4") << "Block" << "EXCEPTION" << "    " << 4 << "  EXCEPTION \n    ";
    // This is the lower edge of the outdent: 2 - 2 leaves no blanks, while the row above has 4 - 2
    // = 2. The line that follows keeps the caret's own column in both.
    QTest::newRow("EXCEPTION at 2") << "Block" << "EXCEPTION" << "  " << 2 << "EXCEPTION \n  ";
    // SKIP goes to the end of the line although the caret is at column 2; the column only sets the
    // two blanks of the new line.
    QTest::newRow("SKIP mid-line") << "Primitive" << "SKIP" << "ab cd" << 2 << "ab cdSKIP; \n  ";
    QTest::newRow("WHILE at 0") << "Structured" << "WHILE" << "" << 0 << "WHILE  DO \n  ";
  }

  void IndentsByTheCaretColumn() {
    QFETCH(QString, submenu);
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(QString, expected);
    QPlainTextEdit editor;
    editor.setPlainText(text);
    veldor::TemplateMenu menu(&editor);
    QCOMPARE(Choose(menu, editor, submenu, item, 0, column), expected);
  }

  // Declarations count up; SEND, RECEIVE, GUARD, START and WAIT name the
  // channel or guard declared last; a reset starts again at 1.
  void CountersNumberTheNames() {
    // The one menu lives through the whole test, so each expected number depends on the calls
    // before it.
    QPlainTextEdit editor;
    veldor::TemplateMenu menu(&editor);
    // Clearing the text before each item leaves the menu's counters as the only thing carried
    // over. Only the first line is returned, because many templates go on below it.
    const auto line_after = [&](const char* submenu, const char* item) {
      editor.setPlainText("");
      Choose(menu, editor, submenu, item, 0, 0);
      return editor.document()->firstBlock().text();
    };
    QCOMPARE(line_after("Declaration", "Channel Variable"), QString("  c1 : channel; "));
    QCOMPARE(line_after("Declaration", "Channel Variable"), QString("  c2 : channel; "));
    // SEND and RECEIVE read the channel number without advancing it, so both name c2.
    QCOMPARE(line_after("Primitive", "SEND"), QString("SEND  TO c2;"));
    QCOMPARE(line_after("Primitive", "RECEIVE"), QString("RECEIVE  FROM c2;"));
    // Constants have a counter of their own: this is c1 although the channels, which share the
    // letter, have reached c2.
    QCOMPARE(line_after("Declaration", "Constant"), QString("  c1 =  ; "));
    QCOMPARE(line_after("Declaration", "Guard Variable"), QString("  g1 : guard; "));
    QCOMPARE(line_after("Others", "START"), QString("START g1;"));
    QCOMPARE(line_after("Others", "WAIT"), QString("WAIT g1;"));
    editor.setPlainText("");
    // GUARD names its guard on the last line, so the whole text is compared here.
    QCOMPARE(Choose(menu, editor, "Others", "GUARD", 0, 0), QString("GUARD \n  \nWITH g1;"));
    QCOMPARE(line_after("Declaration", "Boolean Function"), QString("FUNCTION func1( ) IS BOOLEAN "));
    // Functions and procedures share one counter, hence func2 after func1.
    QCOMPARE(line_after("Declaration", "Procedure"), QString("FUNCTION func2( ) IS NIL "));
    QCOMPARE(line_after("Declaration", "Integer Variable"), QString("  i1 : integer; "));
    QCOMPARE(line_after("Declaration", "Integer Variable"), QString("  i2 : integer; "));
    menu.resetCounters();
    // No channel has been declared since the reset, so the reference falls back to c0.
    QCOMPARE(line_after("Primitive", "SEND"), QString("SEND  TO c0;"));
    QCOMPARE(line_after("Declaration", "Integer Variable"), QString("  i1 : integer; "));
    QCOMPARE(line_after("Declaration", "Real Function"), QString("FUNCTION func1( ) IS REAL "));
  }

  // The caret goes to the first line below, ready for the body.
  void LeavesTheCaretOnTheFirstNewLine() {
    QPlainTextEdit editor;
    editor.setPlainText("  ");
    veldor::TemplateMenu menu(&editor);
    Choose(menu, editor, "Block", "SEQ", 0, 2);
    QCOMPARE(editor.textCursor().blockNumber(), 1);
    QCOMPARE(editor.textCursor().positionInBlock(), 4);
    // This continues on the text SEQ has just left, with the caret at the end of its blank body
    // line.
    Choose(menu, editor, "Block", "WHEN DO", 1, 4);
    // WHEN DO adds no line, so the caret stays on the line it was chosen on.
    QCOMPARE(editor.textCursor().blockNumber(), 1);
    QCOMPARE(editor.textCursor().block().text(), QString("    WHEN excp DO "));
  }
};

QTEST_MAIN(TemplateMenuTest)
#include "template_menu_test.moc"
