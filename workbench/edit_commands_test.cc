// The Edit menu's commands on real editors and dialogs: the caret text,
// Find Next, Replace, Replace All, Go to line and Word Wrap.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include "workbench/edit_commands.h"

namespace {

// Moving without KeepAnchor also drops a selection.
void SetCaret(QPlainTextEdit& editor, int position) {
  QTextCursor cursor = editor.textCursor();
  cursor.setPosition(position);
  editor.setTextCursor(cursor);
}

// The selection as (start, length); (-1, 0) without one.
QPair<int, int> Selection(const QPlainTextEdit& editor) {
  // selectionStart() and selectionEnd() are ordered by position, so the result does not depend on
  // which end holds the caret.
  const QTextCursor c = editor.textCursor();
  if (!c.hasSelection()) return {-1, 0};
  return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

// A failing QVERIFY marks the test as failed but returns only from this helper; the calling test
// goes on.
void Click(QDialog* dialog, const char* button) {
  QPushButton* b = dialog->findChild<QPushButton*>(button);
  QVERIFY(b != nullptr);
  QTest::mouseClick(b, Qt::LeftButton);
}

// The field must exist in the dialog, since the result of findChild() is used unchecked.
void SetField(QDialog* dialog, const char* name, const QString& text) {
  dialog->findChild<QLineEdit*>(name)->setText(text);
}

// Answers the next input box with |answer| as a user would.
void AnswerInputBox(const QString& answer, QString* title, QString* prompt) {
  // Must be called before the input box opens: goToLine() blocks in the box's own event loop, and
  // the timer fires there. The lambda copies the answer and both pointers, so the strings they
  // point to must outlive the box.
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    // Without an active input box the two strings stay as they were.
    if (box == nullptr) return;
    *title = box->windowTitle();
    *prompt = box->labelText();
    box->setTextValue(answer);
    box->accept();
  });
}

// There is no line break after the last line, so LineCount() of this text is exactly n.
QString Lines(int n) {
  QStringList lines;
  for (int i = 1; i <= n; ++i) lines << QString("line %1").arg(i);
  return lines.join('\n');
}

}  // namespace

class EditCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void CaretTextCountsLinesWithoutAnEmptyLast_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");
    QTest::newRow("start") << "ab\nc" << 0 << "Line: 1/3 Col: 0/2";
    QTest::newRow("end") << "ab\nc" << 4 << "Line: 2/3 Col: 1/1";
    // The caret stands on the empty second line while the count is 1, so both line numbers read 2.
    QTest::newRow("empty last line") << "ab\n" << 3 << "Line: 2/2 Col: 0/0";
    QTest::newRow("empty text") << "" << 0 << "Line: 1/1 Col: 0/0";
    // "SEQ" and its line break take four positions, so position 8 is column 4 of a line of nine
    // characters.
    QTest::newRow("mid-line") << "SEQ\n    SKIP;" << 8 << "Line: 2/3 Col: 4/9";
  }

  void CaretTextCountsLinesWithoutAnEmptyLast() {
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, expected);
    QPlainTextEdit editor;
    editor.setPlainText(text);
    SetCaret(editor, position);
    QCOMPARE(veldor::CaretPositionText(editor), expected);
  }

  // Without a selection from the start, then from the end of the match; a
  // miss keeps the last match and says so; the case must match exactly.
  void FindNextWalksThroughTheText() {
    QPlainTextEdit editor;
    editor.setPlainText("SEQ a\nSEQ b seq");
    SetCaret(editor, 8);
    veldor::EditCommands commands(nullptr);
    QStringList errors;
    commands.set_error_shower([&errors](const QString& e) { errors << e; });
    commands.setCurrentEditor(&editor);
    commands.find();
    QDialog* find = commands.findDialog();
    QVERIFY(find->isVisible());
    QCOMPARE(find->windowTitle(), QString("Find"));
    QVERIFY(!find->findChild<QCheckBox*>("WholeWord")->isEnabled());
    QVERIFY(!find->findChild<QGroupBox*>()->isEnabled());  // Up/Down

    SetField(find, "FindText", "SEQ");
    Click(find, "FindNextButton");
    QCOMPARE(Selection(editor), qMakePair(0, 3));
    Click(find, "FindNextButton");
    QCOMPARE(Selection(editor), qMakePair(6, 3));
    QVERIFY(errors.isEmpty());
    Click(find, "FindNextButton");
    QCOMPARE(Selection(editor), qMakePair(6, 3));
    QCOMPARE(errors, QStringList({"Could not find: SEQ"}));

    editor.setPlainText("SEQ SKIP; ENDSEQ;");
    SetField(find, "FindText", "seq");
    commands.findNext();
    QCOMPARE(Selection(editor), qMakePair(-1, 0));
    QCOMPARE(errors.last(), QString("Could not find: seq"));
  }

  // Both dialogs show the truth: the search matches case, and the user
  // cannot untick that, by mouse, by key or by its own click.
  void MatchCaseIsTickedForGood_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("Find") << false;
    QTest::newRow("Replace") << true;
  }

  void MatchCaseIsTickedForGood() {
    QFETCH(bool, replace);
    veldor::EditCommands commands(nullptr);
    replace ? commands.replace() : commands.find();
    QDialog* dialog = replace ? commands.replaceDialog() : commands.findDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* match_case = dialog->findChild<QCheckBox*>("MatchCase");
    QVERIFY(match_case != nullptr);
    QCOMPARE(match_case->text(), QString("Match case"));
    QVERIFY(match_case->isEnabled());
    QVERIFY(match_case->isChecked());
    QTest::mouseClick(match_case, Qt::LeftButton);
    QVERIFY(match_case->isChecked());
    QTest::keyClick(dialog, Qt::Key_C, Qt::AltModifier);
    QVERIFY(match_case->isChecked());
    match_case->click();
    QVERIFY(match_case->isChecked());
  }

  // The Replace dialog's find button searches for the Find dialog's text.
  void ReplaceDialogFindsTheFindDialogsText() {
    QPlainTextEdit editor;
    editor.setPlainText("a b a b");
    veldor::EditCommands commands(nullptr);
    commands.setCurrentEditor(&editor);
    SetField(commands.findDialog(), "FindText", "a");
    commands.replace();
    QDialog* replace = commands.replaceDialog();
    QCOMPARE(replace->windowTitle(), QString("Replace"));
    QVERIFY(!replace->findChild<QCheckBox*>("WholeWord")->isEnabled());
    SetField(replace, "FindText", "b");
    Click(replace, "FindNextButton");
    QCOMPARE(Selection(editor), qMakePair(0, 1));
    Click(replace, "FindNextButton");
    QCOMPARE(Selection(editor), qMakePair(4, 1));
  }

  void ReplaceTakesTheFirstOccurrenceLeft() {
    QPlainTextEdit editor;
    editor.setPlainText("x y x\nx");
    veldor::EditCommands commands(nullptr);
    QStringList errors;
    // Collects the messages in a list, where the default modal box would stop the test until
    // someone closed it.
    commands.set_error_shower([&errors](const QString& e) { errors << e; });
    commands.setCurrentEditor(&editor);
    QDialog* replace = commands.replaceDialog();
    SetField(replace, "FindText", "x");
    SetField(replace, "ReplaceText", "zz");
    // The text after each click. Every search starts again at the top, so the matches fall in
    // reading order and the one on the second line comes last.
    const QStringList expected = {"zz y x\nx", "zz y zz\nx", "zz y zz\nzz"};
    for (const QString& text : expected) {
      Click(replace, "ReplaceButton");
      QCOMPARE(editor.toPlainText(), text);
    }
    QVERIFY(errors.isEmpty());
    // No "x" is left, so this click reports once and leaves the text alone.
    Click(replace, "ReplaceButton");
    QCOMPARE(editor.toPlainText(), expected.last());
    QCOMPARE(errors, QStringList({"Could not find: x"}));
  }

  // Replace All says in the help panel how many it replaced, the
  // occurrences that replace() itself replaces; none is a miss.
  void ReplaceAllChangesEveryLineAndCounts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("error");
    QTest::newRow("every line, the first too")
        << "ab\nab xab\ncd\na" << "ab" << "Q" << "Q\nQ xQ\ncd\na"
        << "Replaced 3 occurrences of \"ab\"" << "";
    QTest::newRow("one") << "SEQ SKIP; ENDSEQ;" << "SKIP" << "STOP"
                         << "SEQ STOP; ENDSEQ;" << "Replaced 1 occurrence of \"SKIP\"" << "";
    QTest::newRow("overlapping counted as replaced") << "aaa\naaaa" << "aa" << "b"
                                                      << "ba\nbb" << "Replaced 3 occurrences of \"aa\""
                                                      << "";
    QTest::newRow("exact case") << "seq SEQ" << "seq" << "x" << "x SEQ"
                                << "Replaced 1 occurrence of \"seq\"" << "";
    QTest::newRow("a line break splits an occurrence")
        << "cd\na" << "d\na" << "Q" << "cd\na" << "" << "Could not find: d\na";
    QTest::newRow("wrong case") << "SEQ" << "seq" << "x" << "SEQ" << "" << "Could not find: seq";
  }

  void ReplaceAllChangesEveryLineAndCounts() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(QString, changed);
    QFETCH(QString, help);
    QFETCH(QString, error);
    QPlainTextEdit editor;
    editor.setPlainText(text);
    veldor::EditCommands commands(nullptr);
    QStringList errors;
    commands.set_error_shower([&errors](const QString& e) { errors << e; });
    QSignalSpy said(&commands, &veldor::EditCommands::helpText);
    commands.setCurrentEditor(&editor);
    QDialog* replace = commands.replaceDialog();
    SetField(replace, "FindText", find);
    SetField(replace, "ReplaceText", with);
    Click(replace, "ReplaceAllButton");
    QCOMPARE(editor.toPlainText(), changed);
    QCOMPARE(said.count(), help.isEmpty() ? 0 : 1);
    if (!help.isEmpty()) QCOMPARE(said.first().first().toString(), help);
    QCOMPARE(errors, error.isEmpty() ? QStringList() : QStringList({error}));
  }

  void GoToLineKeepsInsideTheText_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("line");  // from 1; 0: the caret did not move
    QTest::newRow("3") << "3" << 3;
    // The text has 20 lines, so 999 is limited to the last.
    QTest::newRow("beyond") << "999" << 20;
    QTest::newRow("negative") << "-5" << 1;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("empty") << "" << 0;
  }

  void GoToLineKeepsInsideTheText() {
    QFETCH(QString, answer);
    QFETCH(int, line);
    QPlainTextEdit editor;
    editor.setPlainText(Lines(20));
    SetCaret(editor, 2);
    veldor::EditCommands commands(nullptr);
    commands.setCurrentEditor(&editor);
    QString title, prompt;
    // The answer has to be scheduled first, because goToLine() does not return until the box
    // closes.
    AnswerInputBox(answer, &title, &prompt);
    commands.goToLine();
    QCOMPARE(title, QString("Veldor Editor"));
    QCOMPARE(prompt, QString("Go to line..."));
    const QTextCursor caret = editor.textCursor();
    if (line == 0) {
      QCOMPARE(caret.position(), 2);
    } else {
      QCOMPARE(caret.blockNumber(), line - 1);
      // Together with the line number this fixes the caret exactly: the command goes to the end of
      // a line, not to its start.
      QVERIFY(caret.atBlockEnd());
    }
  }

  void GoToInAnEmptyEditorDoesNothing() {
    QPlainTextEdit editor;
    veldor::EditCommands commands(nullptr);
    commands.setCurrentEditor(&editor);
    // An empty text counts 0 lines, so 5 is limited to 0 and the command returns before it moves
    // the caret.
    commands.goToLineNumber(5);
    QCOMPARE(editor.textCursor().position(), 0);
  }

  void WordWrapSwitchesBothEditors() {
    QPlainTextEdit program, equations, notebook;
    veldor::EditCommands commands(nullptr);
    commands.setWrappedEditors(&program, &equations);
    // The current editor is neither of the wrapped pair, so the switch has to reach that pair
    // without its help.
    commands.setCurrentEditor(&notebook);
    QSignalSpy changed(&commands, &veldor::EditCommands::wordWrapChanged);
    commands.setWordWrap(true);
    QCOMPARE(program.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(equations.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(notebook.lineWrapMode(), QPlainTextEdit::WidgetWidth);  // its own default
    commands.setWordWrap(false);
    QCOMPARE(program.lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(equations.lineWrapMode(), QPlainTextEdit::NoWrap);
    // One signal for each of the two calls, not one per editor.
    QCOMPARE(changed.count(), 2);
    QVERIFY(!commands.wordWrap());
  }

  void ClipboardCommandsActOnTheCurrentEditor() {
    QPlainTextEdit first, second;
    first.setPlainText("hello");
    second.setPlainText("!");
    veldor::EditCommands commands(nullptr);
    commands.setCurrentEditor(&first);
    commands.selectAll();
    QCOMPARE(Selection(first), qMakePair(0, 5));
    // Uses the application's real clipboard, so the test replaces what it held.
    commands.copy();
    QCOMPARE(QApplication::clipboard()->text(), QString("hello"));
    commands.cut();
    QCOMPARE(first.toPlainText(), QString());
    commands.setCurrentEditor(&second);
    // With the caret before the "!", the text that cut() left on the clipboard goes in front of
    // it.
    SetCaret(second, 0);
    commands.paste();
    QCOMPARE(second.toPlainText(), QString("hello!"));
  }

  // VELDOR_SCREENSHOT_DIR=dir keeps a picture of both dialogs there.
  void DialogsCanBeShownTogether() {
    QPlainTextEdit editor;
    veldor::EditCommands commands(nullptr);
    commands.setCurrentEditor(&editor);
    commands.find();
    // Both dialogs are modeless, so opening the second neither waits for the first nor closes it.
    commands.replace();
    QVERIFY(QTest::qWaitForWindowExposed(commands.replaceDialog()));
    QVERIFY(commands.findDialog()->isVisible());
    const QString dir = qEnvironmentVariable("VELDOR_SCREENSHOT_DIR");
    // Without the variable the test ends here, after the visibility checks.
    if (dir.isEmpty()) return;
    QVERIFY(commands.findDialog()->grab().save(dir + "/find_dialog.png"));
    QVERIFY(commands.replaceDialog()->grab().save(dir + "/replace_dialog.png"));
  }
};

// Supplies a main() with the QApplication that the widgets and the clipboard need. The moc file is
// included below because this source file declares a Q_OBJECT class itself.
QTEST_MAIN(EditCommandsTest)
#include "edit_commands_test.moc"
