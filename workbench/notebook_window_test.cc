// The Notebook through its editor, headless.
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

#include "workbench/notebook_window.h"

namespace {

// Each call builds its own window, so no text or variable carries over to the next call;
// |messages| belongs to the caller and keeps growing.
QString TextAfterEvaluating(const QString& text, int caret_line, QStringList* messages) {
  veldor::NotebookWindow window([] { return 0.5; });
  // Replaces the modal message box, which would wait for a click and stall the test.
  window.set_message_shower([messages](const QString& m) { messages->append(m); });
  window.editor()->setPlainText(text);
  QTextCursor cursor(window.editor()->document()->findBlockByNumber(caret_line));
  window.editor()->setTextCursor(cursor);
  // The key is sent to the editor instead of calling the slot, so the event filter is tested as
  // well.
  QTest::keyClick(window.editor(), Qt::Key_E, Qt::ControlModifier);
  return window.editor()->toPlainText();
}

}  // namespace

class NotebookWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void EvaluatesTheCaretLineIntoANewLastLine() {
    QStringList messages;
    QCOMPARE(TextAfterEvaluating("1+1\nnote\nmore", 0, &messages), QString("1+1\nnote\nmore\n2"));
    // An empty line gives an empty result and no message, and appending that result still adds a
    // line break.
    QCOMPARE(TextAfterEvaluating("", 0, &messages), QString("\n"));
    QVERIFY(messages.isEmpty());
    // A syntax error: its message, then an empty line.
    QCOMPARE(TextAfterEvaluating("foo(1)", 0, &messages), QString("foo(1)\n"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0], QString("Error at line foo(1): syntax error at or before `foo'."));
    // A fault leaves the text as it was.
    QCOMPARE(TextAfterEvaluating("1/0", 0, &messages), QString("1/0"));
    // The list still holds the syntax error from the call before, so only its last entry belongs
    // to this one.
    QCOMPARE(messages.last(), QString("Division by zero"));
  }

  // A line of 255 characters or more is evaluated (its first 255), as long
  // as no single token is that long.
  void EvaluatesALongLineOfShortTokens() {
    QString sum = "1";
    while (sum.size() < 255) sum += "+1";  // 128 ones in 255 characters
    QStringList messages;
    QCOMPARE(TextAfterEvaluating(sum, 0, &messages), sum + "\n128");
    QCOMPARE(TextAfterEvaluating(sum + "+1+1", 0, &messages), sum + "+1+1\n128");
    QVERIFY(messages.isEmpty());
    const QString digits(255, '1');
    QCOMPARE(TextAfterEvaluating(digits, 0, &messages), digits);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].startsWith("A token of 255 characters or more is too long"));
  }

  // Results use a point whatever the region's separator.
  void ResultsUseAPointInACommaRegion() {
    // evaluateCaretLine builds its QLocale from this process-wide default, so it is set before the
    // evaluation and put back to C for the other tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QStringList messages;
    QCOMPARE(TextAfterEvaluating("1/4", 0, &messages), QString("1/4\n0.25"));
    QLocale::setDefault(QLocale::c());
  }

  void VariablesLastFromLineToLine() {
    veldor::NotebookWindow window([] { return 0.5; });
    window.editor()->setPlainText("$a:4.5");
    QTest::keyClick(window.editor(), Qt::Key_E, Qt::ControlModifier);
    QTextCursor cursor(window.editor()->document());
    cursor.movePosition(QTextCursor::End);
    // The first evaluation left 4.5 as the second line, so this becomes the third. $A reads what
    // $a stored, giving 4.5*2 = 9.
    cursor.insertText("\n$A*2");
    window.editor()->setTextCursor(cursor);
    QTest::keyClick(window.editor(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(window.editor()->toPlainText(), QString("$a:4.5\n4.5\n$A*2\n9"));
  }

  void HelpAndLineKeys() {
    veldor::NotebookWindow window([] { return 0.5; });
    window.editor()->setPlainText("  first\nsecond");
    QTest::keyClick(window.editor(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    const QStringList lines = window.editor()->toPlainText().split('\n');
    // Two lines of text plus the eleven entries of kHelp, the last of which is empty.
    QCOMPARE(lines.size(), 2 + 11);
    QCOMPARE(lines[2], QString("Quick Help on Notebook:"));
    QCOMPARE(lines.last(), QString(""));

    window.editor()->setPlainText("  first\n   second\nthird");
    window.editor()->setTextCursor(QTextCursor(window.editor()->document()->findBlockByNumber(0)));
    // The join drops the second line's indent and leaves one space; the caret stays on the joined
    // line, which Ctrl+Y then deletes.
    QTest::keyClick(window.editor(), Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(window.editor()->toPlainText(), QString("  first second\nthird"));
    QTest::keyClick(window.editor(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(window.editor()->toPlainText(), QString("third"));

    // Enter indents the new line like the one above.
    window.editor()->setPlainText("    x");
    QTextCursor end(window.editor()->document());
    end.movePosition(QTextCursor::End);
    window.editor()->setTextCursor(end);
    QTest::keyClick(window.editor(), Qt::Key_Return);
    QCOMPARE(window.editor()->toPlainText(), QString("    x\n    "));
  }
};

QTEST_MAIN(NotebookWindowTest)
#include "notebook_window_test.moc"
