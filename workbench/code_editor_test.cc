// The program editor's margin on its own: breakpoints set by a click, kept
// on their text through edits, dropped with the text; run marks and their
// tips; the profile's shades.
#include <QtTest>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "workbench/code_editor.h"
#include "workbench/syntax_highlighter.h"

namespace {

using veldor::CodeEditor;

const char* const kProgram =
    "VELDOR p(0,0) IS\n"
    "SEQ\n"
    "  SKIP;\n"
    "  SKIP;\n"
    "ENDSEQ;\n"
    "ENDDEF.\n";

// An edit of the text, as a user makes it, at the start of line |line|.
enum class Edit { kInsertLineAbove, kRemoveLineAbove, kEnterAtLineStart, kTypeAtLineStart };

}  // namespace

Q_DECLARE_METATYPE(Edit)

namespace {

void ApplyEdit(CodeEditor& editor, Edit edit, int line) {
  QTextCursor cursor(editor.document()->findBlockByNumber(line - 1));
  switch (edit) {
    case Edit::kInsertLineAbove:
      cursor.insertText("  SKIP;\n");
      break;
    case Edit::kRemoveLineAbove:
      cursor.movePosition(QTextCursor::PreviousBlock);
      cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
      break;
    case Edit::kEnterAtLineStart:
      editor.setTextCursor(cursor);
      QTest::keyClick(&editor, Qt::Key_Return);
      break;
    case Edit::kTypeAtLineStart:
      editor.setTextCursor(cursor);
      QTest::keyClicks(&editor, "xy");
      break;
  }
}

class CodeEditorTest : public QObject {
  Q_OBJECT

 private:
  void Show(CodeEditor& editor) {
    editor.setPlainText(kProgram);
    editor.resize(500, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
  }

  void ClickMargin(CodeEditor& editor, int line) {
    const QPoint at = editor.marginPointOfLine(line);
    QVERIFY(!at.isNull());
    QTest::mouseClick(editor.margin(), Qt::LeftButton, {}, at);
  }

 private slots:
  void AClickInTheMarginTogglesTheLinesBreakpoint() {
    CodeEditor editor;
    Show(editor);
    QSignalSpy changed(&editor, &CodeEditor::breakpointsChanged);
    ClickMargin(editor, 3);
    QCOMPARE(editor.breakpoints(), QList<int>({3}));
    ClickMargin(editor, 4);
    QCOMPARE(editor.breakpoints(), QList<int>({3, 4}));
    ClickMargin(editor, 3);
    QCOMPARE(editor.breakpoints(), QList<int>({4}));
    QCOMPARE(changed.count(), 3);
    // The text itself is not touched by the margin.
    QCOMPARE(editor.toPlainText(), QString(kProgram));
  }

  void TheMarginLeavesRoomForTheLineNumbers() {
    CodeEditor editor;
    Show(editor);
    QVERIFY(editor.margin()->width() >= editor.marginWidth());
    QCOMPARE(editor.viewport()->geometry().left(),
             editor.contentsRect().left() + editor.marginWidth());
  }

  void BreakpointsFollowTheirTextThroughEdits_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("at");
    QTest::addColumn<QList<int>>("after");
    // Breakpoints stand on lines 3 and 4 before each edit.
    QTest::newRow("line inserted above both") << Edit::kInsertLineAbove << 2 << QList<int>{4, 5};
    QTest::newRow("line inserted between") << Edit::kInsertLineAbove << 4 << QList<int>{3, 5};
    QTest::newRow("line inserted below") << Edit::kInsertLineAbove << 5 << QList<int>{3, 4};
    QTest::newRow("line removed above") << Edit::kRemoveLineAbove << 3 << QList<int>{2, 3};
    QTest::newRow("Enter at a marked line's start") << Edit::kEnterAtLineStart << 3
                                                    << QList<int>{4, 5};
    QTest::newRow("typing at a marked line's start") << Edit::kTypeAtLineStart << 3
                                                     << QList<int>{3, 4};
  }

  void BreakpointsFollowTheirTextThroughEdits() {
    QFETCH(Edit, edit);
    QFETCH(int, at);
    QFETCH(QList<int>, after);
    CodeEditor editor;
    Show(editor);
    editor.setBreakpoint(3, true);
    editor.setBreakpoint(4, true);
    ApplyEdit(editor, edit, at);
    QCOMPARE(editor.breakpoints(), after);
  }

  void ANewTextHasNoBreakpoints() {
    CodeEditor editor;
    Show(editor);
    editor.setBreakpoint(3, true);
    editor.setPlainText(kProgram);
    QVERIFY(editor.breakpoints().isEmpty());
  }

  // Recolouring the one line of a text is no new text.
  void ABreakpointOnTheOnlyLineSurvivesTypingWithColours() {
    CodeEditor editor;
    veldor::SyntaxHighlighter colours(editor.document());
    Show(editor);
    editor.setPlainText("SKIP;");
    editor.setBreakpoint(1, true);
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, " SKIP; -- x");
    editor.moveCursor(QTextCursor::Start);
    QTest::keyClicks(&editor, "x");
    QTest::keyClick(&editor, Qt::Key_Delete);
    QCOMPARE(editor.breakpoints(), QList<int>({1}));
  }

  void KeepBreakpointsWhereDropsTheRefusedLines() {
    CodeEditor editor;
    Show(editor);
    for (int line : {2, 3, 4}) editor.setBreakpoint(line, true);
    editor.keepBreakpointsWhere([](const QTextBlock& block) { return block.text() != "  SKIP;"; });
    QCOMPARE(editor.breakpoints(), QList<int>({2}));
  }

  void RunMarksTellTheirStateAndTip() {
    CodeEditor editor;
    Show(editor);
    editor.setRunMarks({{2, CodeEditor::RunState::kWaiting, "line 2: SEQ since iteration 1"},
                        {3, CodeEditor::RunState::kWaiting, "line 3: a"},
                        {3, CodeEditor::RunState::kWorking, "line 3: b"}});
    QVERIFY(editor.runMark(2) != nullptr);
    QCOMPARE(editor.runMark(2)->state, CodeEditor::RunState::kWaiting);
    // A line with a working statement is working, and tells of both.
    QCOMPARE(editor.runMark(3)->state, CodeEditor::RunState::kWorking);
    QCOMPARE(editor.runMark(3)->tip, QString("line 3: a\nline 3: b"));
    QVERIFY(editor.runMark(4) == nullptr);
    QCOMPARE(editor.tipAt(editor.marginPointOfLine(2).y(), false),
             QString("line 2: SEQ since iteration 1"));
    QCOMPARE(editor.tipAt(editor.marginPointOfLine(4).y(), false), QString());
    editor.clearRunMarks();
    QVERIFY(editor.runMark(2) == nullptr);
  }

  void TheProfileShadesMoreIterationsDarker() {
    CodeEditor editor;
    Show(editor);
    const int narrow = editor.marginWidth();
    editor.setProfile({{2, 1000}, {3, 10}, {4, 1}});
    QVERIFY(editor.marginWidth() > narrow);
    QCOMPARE(editor.profileShade(2), 255);
    QVERIFY(editor.profileShade(3) < editor.profileShade(2));
    QVERIFY(editor.profileShade(4) < editor.profileShade(3));
    QVERIFY(editor.profileShade(4) > 0);
    QCOMPARE(editor.profileShade(5), 0);
    QCOMPARE(editor.tipAt(editor.marginPointOfLine(3).y(), true),
             QString("Line 3: 10 iteration(s)"));
    editor.clearProfile();
    QCOMPARE(editor.marginWidth(), narrow);
  }
};

}  // namespace

QTEST_MAIN(CodeEditorTest)
#include "code_editor_test.moc"
