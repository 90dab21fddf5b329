// The statements of a running program in the main window: breakpoints in
// the program editor's margin and the runs that stop at them, Step
// Statement and Run to Line, the marks of running lines, the Why dialog
// and the profile, each against what the session's statement tracker says.
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>

#include <set>

#include "session/statement_profile.h"
#include "session/statement_tracker.h"
#include "workbench/code_editor.h"
#include "workbench/main_window.h"
#include "workbench/main_window_test_support.h"
#include "workbench/profile_dialog.h"
#include "workbench/why_waiting_dialog.h"


namespace {

using veldor::CodeEditor;
using veldor::MainWindow;
using veldor::RunResult;
using veldor::RunToEnd;
using veldor::StatementTracker;
using veldor::WindowStart;

// Line 2 is a comment, line 5 empty: no breakpoint stays there.
const char* const kSkips =
    "VELDOR p(0,0) IS\n"
    "-- two skips\n"
    "SEQ\n"
    "  SKIP;\n"
    "\n"
    "  SKIP;\n"
    "ENDSEQ;\n"
    "ENDDEF.\n";

// The RECEIVE of line 6 waits for an input that never comes while the
// SKIPs of lines 8 to 10 work.
const char* const kWaitingReceive =
    "VELDOR w(1,0) IS\n"
    "VAR\n"
    "  n : INTEGER;\n"
    "PAR\n"
    "  SEQ\n"
    "    RECEIVE n FROM IN1;\n"
    "  ENDSEQ;\n"
    "  SEQ\n"
    "    SKIP; SKIP; SKIP; SKIP; SKIP; SKIP; SKIP; SKIP;\n"
    "    SKIP; SKIP; SKIP; SKIP; SKIP; SKIP; SKIP; SKIP;\n"
    "  ENDSEQ;\n"
    "ENDPAR;\n"
    "ENDDEF.\n";


void Compile(MainWindow& window, const char* program) {
  window.program_editor()->setPlainText(QString::fromUtf8(program));
  window.compile_action()->trigger();
  QVERIFY(window.session().compiled());
  QVERIFY(window.session().statement_tracker() != nullptr);
}

int LineOf(const StatementTracker& tracker, veldor::StatementIndex statement) {
  return tracker.statements()[statement].line;
}

class MainWindowStatementsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { qRegisterMetaType<RunResult>(); }

  void BreakpointsStayOnCodeThroughCompileAndFollowTheirText() {
    MainWindow window(WindowStart::kDefaults);
    window.show();
    window.tabs()->setCurrentIndex(0);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CodeEditor* editor = window.code_editor();
    editor->setPlainText(kSkips);
    for (const int line : {2, 4, 5, 6}) {
      QTest::mouseClick(editor->margin(), Qt::LeftButton, {}, editor->marginPointOfLine(line));
    }
    QCOMPARE(editor->breakpoints(), QList<int>({2, 4, 5, 6}));
    window.compile_action()->trigger();
    QCOMPARE(editor->breakpoints(), QList<int>({4, 6}));
    QCOMPARE(window.session().break_lines(), std::set<int>({4, 6}));
    // A line inserted above moves them down with their text.
    QTextCursor(editor->document()->findBlockByNumber(2)).insertText("-- new\n");
    QCOMPARE(editor->breakpoints(), QList<int>({5, 7}));
    window.compile_action()->trigger();
    QCOMPARE(editor->breakpoints(), QList<int>({5, 7}));
  }

  void ExecuteStopsWhereABreakpointsStatementStarts() {
    MainWindow window(WindowStart::kDefaults);
    Compile(window, kSkips);
    if (QTest::currentTestFailed()) return;
    window.code_editor()->setBreakpoint(6, true);
    QCOMPARE(RunToEnd(window, window.execute_action()), RunResult::kBreakpoint);
    QCOMPARE(window.session().breakpoint_line(), 6);
    QCOMPARE(window.help_panel()->text(), QString("Breakpoint at line 6"));
    QCOMPARE(window.program_editor()->textCursor().blockNumber() + 1, 6);
    const StatementTracker& tracker = *window.session().statement_tracker();
    QVERIFY(tracker.IsRunning(tracker.StatementsOnLine(6).front()));
    // The break leaves the run paused: Continue goes on to the end.
    QCOMPARE(RunToEnd(window, window.continue_action()), RunResult::kEndNeuronFired);
  }

  void StepStatementStopsAtTheNextStartOrEnd() {
    MainWindow window(WindowStart::kDefaults);
    Compile(window, kSkips);
    if (QTest::currentTestFailed()) return;
    int last_iteration = 0;
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(RunToEnd(window, window.step_statement_action()), RunResult::kStatementStep);
      const StatementTracker& tracker = *window.session().statement_tracker();
      QVERIFY(!tracker.events().empty());
      const veldor::StatementEvent& event = tracker.events().front();
      QCOMPARE(event.iteration, window.session().iteration());
      QVERIFY(event.iteration > last_iteration);
      last_iteration = event.iteration;
      QVERIFY2(window.help_panel()->text().startsWith(
                   QString("Line %1: ").arg(LineOf(tracker, event.statement))),
               qPrintable(window.help_panel()->text()));
    }
  }

  void RunToLineStopsWhereTheCaretLinesStatementStarts() {
    MainWindow window(WindowStart::kDefaults);
    Compile(window, kSkips);
    if (QTest::currentTestFailed()) return;
    QPlainTextEdit* editor = window.program_editor();
    editor->setTextCursor(QTextCursor(editor->document()->findBlockByNumber(5)));
    QCOMPARE(RunToEnd(window, window.run_to_line_action()), RunResult::kBreakpoint);
    QCOMPARE(window.session().breakpoint_line(), 6);
    QCOMPARE(window.help_panel()->text(), QString("Ran to line 6"));
    // The caret's line was no breakpoint and does not become one.
    QVERIFY(window.session().break_lines().empty());
    QVERIFY(window.code_editor()->breakpoints().isEmpty());
  }

  void AStepMarksTheRunningLinesWaitingApartFromWorking() {
    MainWindow window(WindowStart::kDefaults);
    Compile(window, kWaitingReceive);
    if (QTest::currentTestFailed()) return;
    for (int i = 0; i < 8; ++i) window.step_action()->trigger();
    const StatementTracker& tracker = *window.session().statement_tracker();
    const CodeEditor& editor = *window.code_editor();
    QVERIFY(!tracker.RunningLines().empty());
    for (int line = 1; line <= editor.document()->blockCount(); ++line) {
      const auto& running = tracker.RunningLines();
      const bool runs = std::find(running.begin(), running.end(), line) != running.end();
      QCOMPARE(editor.runMark(line) != nullptr, runs);
    }
    QVERIFY(editor.runMark(6) != nullptr);
    QCOMPARE(editor.runMark(6)->state, CodeEditor::RunState::kWaiting);
    QVERIFY(editor.runMark(9) != nullptr);
    QCOMPARE(editor.runMark(9)->state, CodeEditor::RunState::kWorking);
    // With the run stopped the tip says what the line waits for.
    const auto receive = tracker.StatementsOnLine(6).front();
    for (const veldor::RunningStatement& running : tracker.Running()) {
      if (running.statement != receive) continue;
      QCOMPARE(editor.runMark(6)->tip, QString::fromStdString(tracker.DescribeRunning(running)));
    }
  }

  void TheWhyDialogListsTheCoresLinesAndLeadsToThem() {
    MainWindow window(WindowStart::kDefaults);
    window.show();
    Compile(window, kWaitingReceive);
    if (QTest::currentTestFailed()) return;
    for (int i = 0; i < 8; ++i) window.step_action()->trigger();
    window.why_waiting_action()->trigger();
    veldor::WhyWaitingDialog* dialog = window.why_waiting_dialog();
    QVERIFY(dialog != nullptr && dialog->isVisible());
    const StatementTracker& tracker = *window.session().statement_tracker();
    QStringList expected;
    for (const std::string& line : tracker.WhyLines()) expected << QString::fromStdString(line);
    QStringList shown;
    for (int row = 0; row < dialog->list()->count(); ++row) {
      shown << dialog->list()->item(row)->text();
    }
    QCOMPARE(shown, expected);
    QVERIFY(!shown.isEmpty());
    const int row = int(shown.size()) - 1;
    const int line = LineOf(tracker, tracker.Running()[row].statement);
    QListWidgetItem* item = dialog->list()->item(row);
    const QRect box = dialog->list()->visualItemRect(item);
    // A double-click is a click and then the second press.
    QTest::mouseClick(dialog->list()->viewport(), Qt::LeftButton, {}, box.center());
    QTest::mouseDClick(dialog->list()->viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(window.tabs()->currentIndex(), 0);
    QCOMPARE(window.program_editor()->textCursor().blockNumber() + 1, line);
  }

  void TheProfileShadesAndTablesWhatTheCoreCounted() {
    MainWindow window(WindowStart::kDefaults);
    Compile(window, kWaitingReceive);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(RunToEnd(window, window.execute_action()), RunResult::kLimitReached);
    const StatementTracker& tracker = *window.session().statement_tracker();
    const CodeEditor& editor = *window.code_editor();
    bool some_ran = false;
    for (const veldor::LineProfile& line : tracker.Profile()) {
      QCOMPARE(editor.profileOf(line.line), qint64(line.running_iterations));
      QCOMPARE(editor.profileShade(line.line) > 0, line.running_iterations > 0);
      some_ran = some_ran || line.running_iterations > 0;
    }
    QVERIFY(some_ran);
    window.profile_action()->trigger();
    QVERIFY(window.profile_dialog() != nullptr);
    QStringList table;
    for (const std::string& row : veldor::ProfileTable(tracker.Profile())) {
      table << QString::fromStdString(row);
    }
    QCOMPARE(window.profile_dialog()->table()->toPlainText(), table.join('\n'));
  }
};

}  // namespace

QTEST_MAIN(MainWindowStatementsTest)
#include "main_window_statements_test.moc"
