// The main window through its real widgets and actions, headless. Message
// boxes and file dialogs go through the window's prompts, which these tests
// script: every question and message is recorded, and the answers come from
// the test.
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>

#include "workbench/executor_controls.h"
#include "workbench/help_window.h"
#include "workbench/about_box.h"
#include "workbench/document.h"
#include "workbench/edit_commands.h"
#include "workbench/export_commands.h"
#include "workbench/input_channels_window.h"
#include "workbench/main_window.h"
#include "workbench/main_window_test_support.h"
#include "workbench/notebook_window.h"
#include "workbench/options_dialog.h"
#include "workbench/template_menu.h"
#include "workbench/waveform_panel.h"
#include "workbench/neuron_list_panel.h"
#include "workbench/syntax_highlighter.h"


namespace {

using veldor::MainWindow;
using veldor::RunResult;
using veldor::RunToEnd;
using veldor::WindowStart;

// The examples are found from this file's folder.
QString Example(const QString& name) {
  // An example that cannot be found comes back as an empty string. Callers therefore wrap
  // LoadStartFile in QVERIFY, so that a missing example fails there and not in a later comparison.
  return QFINDTESTDATA("../examples/" + name);
}

// The answers a script gives; a question with Yes and No takes kYes as
// Yes and anything else as No.
enum Answer : int { kNo = 0, kYes = 1, kCancel = 2 };

// Records what the window asks and says, and answers from scripts: with no
// answer left a question gets No, a file dialog is cancelled.
struct ScriptedPrompts {
  explicit ScriptedPrompts(MainWindow& window) {
    window.prompts().confirm = [this](const QString& question) {
      questions << question;
      return NextAnswer() == kYes;
    };
    window.prompts().ask_to_save = [this](const QString& question) {
      questions << question;
      switch (NextAnswer()) {
        case kYes: return veldor::SaveAnswer::kYes;
        case kCancel: return veldor::SaveAnswer::kCancel;
        default: return veldor::SaveAnswer::kNo;
      }
    };
    window.prompts().inform = [this](const QString& text) { messages << text; };
    window.prompts().fail = [this](const QString& text) { failures << text; };
    window.prompts().open_file_name = [this](const veldor::FileRequest& request) {
      filters << request.filter;
      requests << request;
      return file_names.isEmpty() ? QString() : file_names.takeFirst();
    };
    window.prompts().save_file_name = window.prompts().open_file_name;
  }

  int NextAnswer() { return answers.isEmpty() ? kNo : answers.takeFirst(); }

  QStringList questions;
  QList<int> answers;
  QStringList messages;
  QStringList failures;
  QStringList filters;
  QList<veldor::FileRequest> requests;
  QStringList file_names;
};

// The caption as the title bar shows it: the changed mark is a '*'.
QString Caption(const QWidget& window) {
  QString title = window.windowTitle();
  return title.replace("[*]", window.isWindowModified() ? "*" : "");
}

// A program that compiles, as its file holds it.
const QByteArray kSmallProgram = "VELDOR p(0,0) IS\nSEQ SKIP; SKIP; ENDSEQ;\nENDDEF.\n";


// QVERIFY returns from the function it stands in, so it needs a void function, and a failure here
// ends only this helper and not the test that called it. The file is flushed and closed when the
// QFile goes out of scope, before the window reads it.
void WriteFile(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file that cannot be opened reads as empty, so a comparison with the expected bytes fails
// without a separate check for existence.
QByteArray ReadFile(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once before the first test, so the type is registered at run time before
  // any spy has to store it.
  void initTestCase() { qRegisterMetaType<RunResult>(); }

  void OpensOnTheExecutorWithItsTabsAndPanels() {
    MainWindow window(WindowStart::kDefaults);
    window.show();
    QTabWidget* tabs = window.tabs();
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QString("Editor"));
    QCOMPARE(tabs->tabText(1), QString("Executor"));
    QCOMPARE(tabs->tabText(2), QString("Equations"));
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(Caption(window), QString("NewFile.net"));
    QVERIFY(window.minimumWidth() >= 571 && window.minimumHeight() >= 396);
    for (QPlainTextEdit* editor : {window.program_editor(), window.equation_editor()}) {
      QVERIFY(QFontInfo(editor->font()).fixedPitch());
      QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    }
    QCOMPARE(window.executor_controls()->iteration_edit()->text(), QString("1"));
    QCOMPARE(window.executor_controls()->max_iteration_edit()->text(), QString("10000"));
    QCOMPARE(window.progress_bar()->statusTip(),
             QString("Shows Progress Status of Compilation"));
    // The Edit menu is off while the Executor tab is shown.
    QVERIFY(!window.edit_menu()->isEnabled());
    tabs->setCurrentIndex(0);
    QVERIFY(window.edit_menu()->isEnabled());
    QVERIFY(window.help_panel()->text().startsWith("Line: 1/1 Col: 0/0"));
  }

  // The other windows and the editor commands hang on their menu items.
  void TheOtherWindowsOpenFromTheirItems() {
    MainWindow window(WindowStart::kDefaults);
    window.show();
    QVERIFY(window.input_queues() != nullptr);
    struct Toggle {
      QAction* action;
      QWidget* shown;
    };
    for (const Toggle& t : {Toggle{window.input_action(), window.input_channels_window()},
                            Toggle{window.notebook_action(), window.notebook_window()},
                            Toggle{window.options_action(), window.options_dialog()}}) {
      QVERIFY(!t.shown->isVisible());
      t.action->trigger();
      QVERIFY(t.shown->isVisible());
      t.action->trigger();
      QVERIFY(!t.shown->isVisible());
    }
    window.about_action()->trigger();
    QVERIFY(window.about_box()->isVisible());

    // The cost table of the compiled program ends with its totals.
    window.program_editor()->setPlainText("VELDOR p(0,0) IS\nSEQ SKIP; SKIP; ENDSEQ;\nENDDEF.\n");
    window.compile_action()->trigger();
    window.costs_action()->trigger();
    auto* table = window.findChild<QPlainTextEdit*>("CostTable");
    QVERIFY(table != nullptr);
    QVERIFY(table->toPlainText().endsWith("total        8         7"));

    // Export Net writes what veldorc export writes.
    QTemporaryDir dir;
    QString error;
    const veldor::ExportCommands& exports = *window.export_commands();
    for (const char* format : {"json", "dot", "mtx"}) {
      const QString file = dir.filePath(QString("net.") + format);
      QVERIFY2(exports.WriteNetFile(file, format, &error), qPrintable(error));
      QFile written(file);
      QVERIFY(written.open(QIODevice::ReadOnly));
      const QByteArray bytes = written.readAll();
      QVERIFY(bytes.contains("SKIP1In"));
    }
    QVERIFY(!exports.WriteNetFile(dir.filePath("no/such/dir/net.json"), "json", &error));

    // Export Trace writes the waveform's recording of a run.
    QVERIFY(!exports.WriteTraceFile(dir.filePath("none.csv"), "csv", &error));
    window.waveform_panel()->watch("SKIP2Out");
    window.execute_action()->trigger();
    QTRY_VERIFY(window.session().stopped());
    QVERIFY2(exports.WriteTraceFile(dir.filePath("trace.csv"), "csv", &error), qPrintable(error));
    QFile csv(dir.filePath("trace.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = csv.readAll().trimmed().split('\n');
    QCOMPARE(rows.first(), QByteArray("iter,SKIP2Out"));
    QCOMPARE(rows.size(), window.session().iteration() + 1);
    QVERIFY(rows.contains("6,1"));  // the second SKIP ends at iteration 6
    QVERIFY2(exports.WriteTraceFile(dir.filePath("trace.vcd"), "vcd", &error), qPrintable(error));
    QFile dump(dir.filePath("trace.vcd"));
    QVERIFY(dump.open(QIODevice::ReadOnly));
    const QByteArray vcd = dump.readAll();
    QVERIFY(vcd.contains("$var real 64 ! SKIP2Out $end"));
    QVERIFY(vcd.contains("#6\nr1 !"));

    // Edit commands act on the editor of the shown tab; the program
    // editor's context menu is the template menu.
    window.program_editor()->setPlainText("one\ntwo\nthree");
    window.tabs()->setCurrentIndex(0);
    QCOMPARE(window.edit_commands()->currentEditor(), window.program_editor());
    window.edit_commands()->goToLineNumber(3);
    QCOMPARE(window.program_editor()->textCursor().blockNumber(), 2);
    window.tabs()->setCurrentIndex(1);
    QCOMPARE(window.edit_commands()->currentEditor(), static_cast<QPlainTextEdit*>(nullptr));
    QCOMPARE(window.program_editor()->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(window.template_menu() != nullptr);

    // The line keys work in the program editor.
    window.tabs()->setCurrentIndex(0);
    window.program_editor()->setPlainText("  a\nb");
    window.program_editor()->setTextCursor(QTextCursor(window.program_editor()->document()));
    QTest::keyClick(window.program_editor(), Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(window.program_editor()->toPlainText(), QString("  a b"));
  }

  void MenuBarHasEveryItemWithItsHintAndShortcut_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortcut");
    // The texts are compared exactly, with the "&" that marks the mnemonic. An empty hint or
    // shortcut is a check too: the item must have none.
    const char* rows[][4] = {
        {"&File", "&New", "Create a new file", "Ctrl+N"},
        {"&File", "&Open...", "Open an existing file", "Ctrl+O"},
        {"&File", "&Save", "Save current file", "Ctrl+S"},
        {"&File", "Save &As...", "Save current file under a new name", ""},
        {"&File", "&Print...", "Print current file", "Ctrl+P"},
        {"&File", "P&rint Setup...", "Change printer setup", ""},
        {"&File", "E&xit", "Exit this application", "Alt+F4"},
        {"&Edit", "Cu&t", "Delete selected item", "Ctrl+X"},
        {"&Edit", "&Copy", "Copy selected item to clipboard", "Ctrl+C"},
        {"&Edit", "&Paste", "Paste contents of clipboard", "Ctrl+V"},
        {"&Edit", "Sel. &All", "Select All Text", "Ctrl+A"},
        {"&Edit", "&Word Wrap", "Make word wrap editor", "Ctrl+W"},
        {"&Edit", "&Go to...", "Go to line number", "Ctrl+G"},
        {"&Edit", "&Find...", "Find Text", "Ctrl+F"},
        {"&Edit", "Find Next", "Find Next Text Ocurrence", "Ctrl+L"},
        {"&Edit", "&Replace...", "Replace Text", "Ctrl+H"},
        {"&Tools", "&Compile", "Transform Veldor Program in Equations", "Ctrl+F9"},
        {"&Tools", "&Execute", "Execute Net", "F9"},
        {"&Tools", "&Step", "Make One Calculation Step", "F7"},
        {"&Tools", "Con&tinue", "To continue after a Break", "F8"},
        {"&Tools", "&Reset", "Reset All Actual Values", "Ctrl+F2"},
        {"&Tools", "R&efresh", "Refresh Neuron List", "Ctrl+R"},
        {"&Tools", "St&op", "Interrupt the running Net; Continue goes on", "Esc"},
        {"&Tools", "&Notebook...", "Show/Hide Veldor Notebook", "F10"},
        {"&Tools", "&Options...", "Select Options", "F11"},
        {"&Tools", "&Input...", "", "F12"},
        {"&Help", "Help File...", "", "F1"},
        {"&Help", "Keywords...", "", "Ctrl+F1"},
        {"&Help", "&About...", "Show program information", ""},
    };
    for (const auto& row : rows) {
      // The row is named after its item, so a failure report says which menu item is wrong.
      QTest::newRow(row[1]) << row[0] << row[1] << row[2] << row[3];
    }
  }

  void MenuBarHasEveryItemWithItsHintAndShortcut() {
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, hint);
    QFETCH(QString, shortcut);
    MainWindow window(WindowStart::kDefaults);
    QAction* found = nullptr;
    // The item is looked for only under the menu it is listed with, so one that has moved to
    // another menu counts as missing.
    for (QAction* top : window.menuBar()->actions()) {
      if (top->text() != menu) continue;
      for (QAction* action : top->menu()->actions()) {
        if (action->text() == item) found = action;
      }
    }
    QVERIFY2(found != nullptr, qPrintable(item));
    QCOMPARE(found->statusTip(), hint);
    // QKeySequence::toString gives the portable form by default, so "Ctrl+N" compares equal
    // whatever the platform's own notation is.
    QCOMPARE(found->shortcut().toString(), shortcut);
  }

  void CompileShowsTheNetworkAndItsEquations() {
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    QVERIFY(window.LoadStartFile(Example("fork_join.net")));
    window.compile_action()->trigger();
    QVERIFY(prompts.messages.isEmpty());
    const auto& net = window.session().net();
    QCOMPARE(window.network_panel()->text(),
             QString("OK : %1 Neurons and %2 Synapses")
                 .arg(net.neuron_count())
                 .arg(net.synapse_count()));
    const QStringList listing = window.equation_editor()->toPlainText().split('\n');
    // The listing holds one equation per neuron and no line break at the end, because split would
    // turn that into one more, empty entry.
    QCOMPARE(listing.size(), int(net.neuron_count()));
    QVERIFY(listing.contains(
        "SKIP1Out(i+1) = sigma( + 1.0 * SKIP1In(i) )"));
    // Compile wrote the listing; it is no change of the user's.
    QVERIFY(!window.equation_editor()->document()->isModified());
    QVERIFY(window.session().compiled());
    // The neuron list shows the new net.
    auto* list = window.neuron_list_panel()->findChild<QTableView*>("ListNeurons");
    QVERIFY(list != nullptr);
    QCOMPARE(list->model()->rowCount(), net.neuron_count());
  }

  void CompileMessageShowsItsLine() {
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    // The program lacks a semicolon between the two SKIPs of its fourth line, so that is where the
    // parser has to report the error.
    window.program_editor()->setPlainText(
        "VELDOR p(0,0) IS\nSEQ\n  SKIP;\n  SKIP SKIP;\nENDSEQ;\nENDDEF.");
    window.compile_action()->trigger();
    QCOMPARE(prompts.messages.size(), 1);
    const QString message = prompts.messages.first();
    QVERIFY2(message.startsWith("Error at line 4: syntax error"), qPrintable(message));
    QCOMPARE(window.network_panel()->text(), QString("Parsing Error!!!"));
    QVERIFY(!window.session().compiled());
    // The window starts on the Executor tab, so index 0 shows that the failed Compile itself
    // brought the Editor forward.
    QCOMPARE(window.tabs()->currentIndex(), 0);
    QCOMPARE(window.program_editor()->textCursor().blockNumber(), 3);
    QCOMPARE(window.program_editor()->extraSelections().size(), 1);
    QCOMPARE(window.program_editor()->extraSelections().first().cursor.blockNumber(), 3);
    QCOMPARE(window.help_panel()->text(), message);
    // The mark goes with the first change of the text.
    window.program_editor()->insertPlainText(" ");
    QVERIFY(window.program_editor()->extraSelections().isEmpty());
  }

  void RunCommandsWithoutANetSayCompileItFirst() {
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    QVERIFY(window.LoadStartFile(Example("sequence.net")));
    // The first round tests a window that has never compiled, the second one whose net was
    // compiled and then reset. Both have to refuse in the same way.
    for (int round = 0; round < 2; ++round) {
      for (QAction* command : {window.step_action(), window.execute_action(),
                               window.continue_action()}) {
        prompts.messages.clear();
        command->trigger();
        // The whole list is compared, so the command must say this exactly once and nothing else.
        QCOMPARE(prompts.messages, QStringList{"Compile it first"});
        QVERIFY(!window.running());
        QCOMPARE(window.session().iteration(), 0);
      }
      // After Reset the net is gone again.
      window.compile_action()->trigger();
      prompts.answers = {true};
      window.reset_action()->trigger();
      QCOMPARE(prompts.questions.last(),
               QString("Are you sure you want to reset computation?"));
      QVERIFY(!window.session().compiled());
    }
  }

  void StepExecuteContinueAndResetMoveTheRunState() {
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    QVERIFY(window.LoadStartFile(Example("fork_join.net")));
    window.compile_action()->trigger();

    // The first Step only prepares the run.
    window.step_action()->trigger();
    QCOMPARE(window.session().iteration(), 1);
    QCOMPARE(window.iteration_panel()->text(), QString("Iter: 1"));
    window.step_action()->trigger();
    QCOMPARE(window.session().iteration(), 2);
    QCOMPARE(window.iteration_panel()->text(), QString("Iter: 2"));

    // Continue goes on from there to the end neuron.
    QCOMPARE(RunToEnd(window, window.continue_action()), RunResult::kEndNeuronFired);
    QVERIFY(window.session().stopped());
    const int end = window.session().iteration();
    QVERIFY(end > 2);
    QCOMPARE(window.iteration_panel()->text(), QString("Iter: %1").arg(end));

    // After the end each command starts a new run; Execute from values
    // reset ends at the same iteration.
    QCOMPARE(RunToEnd(window, window.execute_action()), RunResult::kEndNeuronFired);
    // Ending at the same iteration shows that Execute starts over from reset values. Had it gone
    // on from the finished run, the count would differ.
    QCOMPARE(window.session().iteration(), end);
    window.step_action()->trigger();
    QCOMPARE(window.session().iteration(), 1);

    // Reset asks first; No keeps everything.
    prompts.answers = {false};
    window.reset_action()->trigger();
    QVERIFY(window.session().compiled());
    QCOMPARE(window.session().iteration(), 1);
    prompts.answers = {true};
    window.reset_action()->trigger();
    QVERIFY(!window.session().compiled());
    QCOMPARE(window.session().iteration(), 0);
    // The panels may hold blanks after a Reset, so the text is trimmed before it is compared with
    // nothing.
    QCOMPARE(window.iteration_panel()->text().trimmed(), QString());
    QCOMPARE(window.network_panel()->text().trimmed(), QString());
    QVERIFY(prompts.messages.isEmpty());
  }

  void MaxIterationEndsTheRunAndCompileMendsZeroes() {
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    QVERIFY(window.LoadStartFile(Example("never_ends.net")));
    auto* controls = window.executor_controls();
    // Both fields are set to 0 before Compile, which has to put back 1 and 10000, the values a new
    // window starts with.
    controls->iteration_edit()->setValue(0);
    controls->max_iteration_edit()->setValue(0);
    window.compile_action()->trigger();
    QCOMPARE(controls->iteration_edit()->value(), 1);
    QCOMPARE(controls->max_iteration_edit()->value(), 10000);
    // The limit is deliberately no multiple of the iteration field: 71 times 7 is 497 and 72 times
    // 7 is 504. The run still has to end at exactly 500.
    controls->iteration_edit()->setValue(7);
    controls->max_iteration_edit()->setValue(500);
    QCOMPARE(RunToEnd(window, window.execute_action()), RunResult::kLimitReached);
    QCOMPARE(window.session().iteration(), 500);
    QCOMPARE(window.iteration_panel()->text(), QString("Iter: 500"));
  }

  void AStopValueThatIsNotANumberEndsTheCommand() {
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    QVERIFY(window.LoadStartFile(Example("never_ends.net")));
    window.compile_action()->trigger();
    auto* stop_if = window.neuron_list_panel()->findChild<QLineEdit*>("BreakEdit");
    QVERIFY(stop_if != nullptr);
    stop_if->setText("x1");
    // The stop value is read before the run starts, so the text "x1" stops the command with one
    // failure message, no slice is scheduled and the iteration stays at 0.
    window.execute_action()->trigger();
    QCOMPARE(prompts.failures, QStringList{"'x1' is not a valid floating point value"});
    QVERIFY(!window.running());
    QCOMPARE(window.session().iteration(), 0);
  }

  void AnInterruptedExecuteContinuesToTheSameEnd() {
    MainWindow whole(WindowStart::kDefaults);
    ScriptedPrompts whole_prompts(whole);
    MainWindow parts(WindowStart::kDefaults);
    ScriptedPrompts parts_prompts(parts);
    // Both windows get the same program and the same settings, so the interruption is the only
    // difference between the two runs compared at the end.
    for (MainWindow* window : {&whole, &parts}) {
      QVERIFY(window->LoadStartFile(Example("never_ends.net")));
      window->executor_controls()->iteration_edit()->setValue(3);
      // The limit is high so that the run is still going on when the Esc key arrives.
      window->executor_controls()->max_iteration_edit()->setValue(100000);
      window->compile_action()->trigger();
      QVERIFY(window->session().compiled());
    }
    const RunResult expected = RunToEnd(whole, whole.execute_action());
    QCOMPARE(expected, RunResult::kLimitReached);

    // Stop as soon as the run is under way, through Esc on the window.
    parts.show();
    parts.activateWindow();
    // A key press triggers a shortcut only in the active window, so the test waits for activation
    // before it relies on Esc.
    QVERIFY(QTest::qWaitForWindowActive(&parts));
    QSignalSpy ended(&parts, &MainWindow::runEnded);
    parts.execute_action()->trigger();
    QVERIFY(parts.running());
    QVERIFY(parts.stop_action()->isEnabled());
    QVERIFY(!parts.compile_action()->isEnabled());
    // The key press is queued and not sent at once. It is delivered when the wait below spins the
    // event loop, between slices, as a user's key would be.
    QTimer::singleShot(0, &parts, [&parts] { QTest::keyClick(&parts, Qt::Key_Escape); });
    QVERIFY(ended.wait(20000));
    QCOMPARE(ended.first().first().value<RunResult>(), RunResult::kInterrupted);
    const int stopped_at = parts.session().iteration();
    QVERIFY(stopped_at >= 1);
    QVERIFY(stopped_at < whole.session().iteration());
    // An interrupted run is not a finished one: the session must not count as stopped, or Continue
    // would begin a new run where it should go on from here.
    QVERIFY(!parts.session().stopped());
    QVERIFY(parts.compile_action()->isEnabled());

    QCOMPARE(RunToEnd(parts, parts.continue_action()), expected);
    QCOMPARE(parts.session().iteration(), whole.session().iteration());
    const auto& a = whole.session().net();
    const auto& b = parts.session().net();
    QCOMPARE(a.neuron_count(), b.neuron_count());
    // Neurons are numbered from 1 up to and including the count.
    for (int i = 1; i <= a.neuron_count(); ++i) {
      QCOMPARE(b.NeuronAt(i).name, a.NeuronAt(i).name);
      // The cast selects QCOMPARE's comparison for doubles, which allows a tiny relative
      // difference, though a zero matches only a zero.
      QCOMPARE(double(b.NeuronAt(i).value), double(a.NeuronAt(i).value));
    }
  }

  void CommandLineFileKeepsItsCaseAndFindsItsEditor_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("program");
    QTest::newRow("program") << "Prog.Net" << true;
    QTest::newRow("upper case") << "PROG.NET" << true;
    QTest::newRow("equations") << "x.equ" << false;
    QTest::newRow("blank in name") << "my prog.net" << true;
  }

  void CommandLineFileKeepsItsCaseAndFindsItsEditor() {
    QFETCH(QString, name);
    QFETCH(bool, program);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    WriteFile(path, "line one\nline two\n");
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    QVERIFY(window.LoadStartFile(path));
    QPlainTextEdit* loaded = program ? window.program_editor() : window.equation_editor();
    QPlainTextEdit* other = program ? window.equation_editor() : window.program_editor();
    QCOMPARE(loaded->toPlainText(), QString("line one\nline two"));
    QVERIFY(other->toPlainText().isEmpty());
    // The caption is the program editor's: the equations have a name of
    // their own.
    QCOMPARE(Caption(window), program ? path : QString("NewFile.net"));
    using Kind = MainWindow::EditorKind;
    QCOMPARE(window.document(program ? Kind::kProgram : Kind::kEquation).path(), path);
    QVERIFY(window.document(program ? Kind::kEquation : Kind::kProgram).untitled());
  }

  void UnreadableFilesAreReportedAndLoseNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("failure");
    QTest::newRow("missing") << QByteArray() << "does not exist";
    // The length is given because the constructor would otherwise stop at the first zero byte. Six
    // letters and three control bytes make 9.
    QTest::newRow("not text") << QByteArray("VELDOR\0\1\2", 9) << "is not a text file";
  }

  void UnreadableFilesAreReportedAndLoseNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.net");
    if (!bytes.isEmpty()) WriteFile(path, bytes);
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    // At start-up the window still opens with its defaults.
    QVERIFY(!window.LoadStartFile(path));
    QCOMPARE(prompts.failures.size(), 1);
    QVERIFY2(prompts.failures.first().contains(failure), qPrintable(prompts.failures.first()));
    QCOMPARE(Caption(window), QString("NewFile.net"));
    QVERIFY(window.document(MainWindow::EditorKind::kProgram).untitled());
    // Open keeps the editor's text.
    window.tabs()->setCurrentIndex(0);
    window.program_editor()->setPlainText("kept");
    window.program_editor()->document()->setModified(false);
    prompts.file_names = {path};
    window.open_action()->trigger();
    QCOMPARE(prompts.failures.size(), 2);
    QCOMPARE(window.program_editor()->toPlainText(), QString("kept"));
  }

  void SaveWritesTheCurrentEditorAndNewForgetsTheName() {
    QTemporaryDir dir;
    const QString path = dir.filePath("saved.net");
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    window.tabs()->setCurrentIndex(0);
    window.program_editor()->setPlainText("SEQ\nSKIP;");
    // Untitled: Save asks for a name, with the Save filter.
    prompts.file_names = {path};
    window.save_action()->trigger();
    QCOMPARE(prompts.filters, QStringList{
        "Veldor Files (*.net);;Equation Files (*.equ);;Text Files (*.txt);;All Files (*.*)"});
    QCOMPARE(ReadFile(path), QByteArray("SEQ\nSKIP;\n"));
    QCOMPARE(Caption(window), path);
    QVERIFY(!window.program_editor()->document()->isModified());
    // Now Save writes to the caption's name without asking.
    window.program_editor()->appendPlainText("SKIP;");
    window.save_action()->trigger();
    QCOMPARE(prompts.filters.size(), 1);
    QCOMPARE(ReadFile(path), QByteArray("SEQ\nSKIP;\nSKIP;\n"));
    // New asks to save a changed text, then starts untitled.
    window.program_editor()->appendPlainText("x");
    prompts.answers = {false};
    window.new_action()->trigger();
    QCOMPARE(prompts.questions, QStringList{"Save Changes?"});
    QVERIFY(window.program_editor()->toPlainText().isEmpty());
    QCOMPARE(Caption(window), QString("NewFile.txt"));
    QVERIFY(window.document(MainWindow::EditorKind::kProgram).untitled());
  }

  void AFailedSaveKeepsTheOldFileAndTheChange_data() {
    QTest::addColumn<bool>("read_only");
    QTest::newRow("read-only file") << true;
    QTest::newRow("missing folder") << false;
  }

  void AFailedSaveKeepsTheOldFileAndTheChange() {
    QFETCH(bool, read_only);
    QTemporaryDir dir;
    const QString path = read_only ? dir.filePath("old.net") : dir.filePath("gone/old.net");
    if (read_only) {
      WriteFile(path, "old text\n");
      QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    }
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    window.tabs()->setCurrentIndex(0);
    window.program_editor()->setPlainText("new text");
    window.program_editor()->document()->setModified(true);
    prompts.file_names = {path};
    window.save_as_action()->trigger();
    QCOMPARE(prompts.failures.size(), 1);
    QVERIFY(prompts.failures.first().startsWith("Cannot write file"));
    if (read_only) QCOMPARE(ReadFile(path), QByteArray("old text\n"));
    else QVERIFY(!QFileInfo::exists(path));
    QVERIFY(window.program_editor()->document()->isModified());
    QVERIFY(window.document(MainWindow::EditorKind::kProgram).untitled());
    QCOMPARE(Caption(window), QString("NewFile.net*"));
  }

  void TheCloseBoxAsksAsExitDoes_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("program_changed");
    QTest::addColumn<bool>("equations_changed");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("closed");
    QTest::newRow("nothing to ask") << false << false << false << QList<int>{}
                                    << QStringList{} << true;
    QTest::newRow("run going on, No")
        << true << true << false << QList<int>{kNo}
        << QStringList{"Are you sure you want to end computation?"} << false;
    QTest::newRow("run going on, Yes, then both saves declined")
        << true << true << true << QList<int>{kYes, kNo, kNo}
        << QStringList{"Are you sure you want to end computation?",
                       "Save Program Changes?", "Save Equation Changes?"}
        << true;
    QTest::newRow("equations only") << false << false << true << QList<int>{kNo}
                                    << QStringList{"Save Equation Changes?"} << true;
    QTest::newRow("Cancel keeps the window")
        << false << true << true << QList<int>{kCancel}
        << QStringList{"Save Program Changes?"} << false;
    QTest::newRow("Cancel at the equations")
        << false << true << true << QList<int>{kNo, kCancel}
        << QStringList{"Save Program Changes?", "Save Equation Changes?"} << false;
  }

  void TheCloseBoxAsksAsExitDoes() {
    QFETCH(bool, running);
    QFETCH(bool, program_changed);
    QFETCH(bool, equations_changed);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, questions);
    QFETCH(bool, closed);
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    window.show();
    if (running) {
      QVERIFY(window.LoadStartFile(Example("never_ends.net")));
      window.compile_action()->trigger();
      window.step_action()->trigger();
    }
    window.program_editor()->document()->setModified(program_changed);
    window.equation_editor()->document()->setModified(equations_changed);
    prompts.answers = answers;
    QCOMPARE(window.close(), closed);
    QCOMPARE(prompts.questions, questions);
    QCOMPARE(window.isVisible(), !closed);
  }

  void ExitSavesTheProgramWhenAskedTo() {
    QTemporaryDir dir;
    const QString path = dir.filePath("exit.net");
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    window.show();
    window.program_editor()->setPlainText("SKIP");
    window.program_editor()->document()->setModified(true);
    // One Yes is enough, as the equation editor is unchanged and asks nothing. The program has no
    // name yet, so saving it also takes the scripted file name.
    prompts.answers = {true};
    prompts.file_names = {path};
    window.exit_action()->trigger();
    QVERIFY(!window.isVisible());
    QCOMPARE(ReadFile(path), QByteArray("SKIP\n"));
  }

  // --- the file behind each editor ---------------------------------------------

  void OpenFindsTheEditorByTheFile_data() {
    QTest::addColumn<QList<int>>("tabs_visited");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("tab_after");
    using Kind = MainWindow::EditorKind;
    QTest::newRow("program from the Executor after Equations")
        << QList<int>{2, 1} << "prog.net" << int(Kind::kProgram) << 1;
    QTest::newRow("program from Equations") << QList<int>{2} << "prog.NET" << int(Kind::kProgram)
                                            << 0;
    QTest::newRow("listing from Equations") << QList<int>{2} << "prog.equ" << int(Kind::kEquation)
                                            << 2;
    QTest::newRow("listing from the Editor") << QList<int>{0} << "prog.equ" << int(Kind::kProgram)
                                             << 0;
  }

  void OpenFindsTheEditorByTheFile() {
    QFETCH(QList<int>, tabs_visited);
    QFETCH(QString, file);
    QFETCH(int, editor);
    QFETCH(int, tab_after);
    using Kind = MainWindow::EditorKind;
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    WriteFile(path, kSmallProgram);
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    for (int tab : tabs_visited) window.tabs()->setCurrentIndex(tab);
    prompts.file_names = {path};
    window.open_action()->trigger();
    QCOMPARE(window.current_editor_kind(), Kind(editor));
    for (Kind kind : {Kind::kProgram, Kind::kEquation}) {
      const QString text = window.document(kind).editor()->toPlainText();
      QCOMPARE(text, kind == Kind(editor) ? QString(kSmallProgram).chopped(1) : QString());
      QCOMPARE(window.document(kind).path(), kind == Kind(editor) ? path : QString());
    }
    QCOMPARE(window.tabs()->currentIndex(), tab_after);
    QCOMPARE(Caption(window), path);
    QVERIFY(prompts.questions.isEmpty());
  }

  // The fault this guards against: Compile replaced an opened file's text
  // with the listing, and Ctrl+S wrote the listing over the program.
  void TheListingIsSavedUnderANameOfItsOwn() {
    QTemporaryDir dir;
    const QString program = dir.filePath("prog.net");
    const QString listing = dir.filePath("prog.equ");
    WriteFile(program, kSmallProgram);
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.tabs()->setCurrentIndex(2);
    window.tabs()->setCurrentIndex(1);
    prompts.file_names = {program};
    window.open_action()->trigger();
    window.compile_action()->trigger();
    QVERIFY(window.session().compiled());
    window.tabs()->setCurrentIndex(2);
    QCOMPARE(Caption(window), QString("NewFile.equ"));

    // Ctrl+S on the untitled listing asks for a name beside the program.
    QTest::keyClick(window.equation_editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompts.requests.size(), 2);
    QCOMPARE(prompts.requests[1].start, listing);
    QCOMPARE(prompts.requests[1].suffix, QString("equ"));
    QCOMPARE(ReadFile(program), kSmallProgram);
    QVERIFY(!QFileInfo::exists(listing));

    prompts.file_names = {listing};
    QTest::keyClick(window.equation_editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadFile(listing), (window.equation_editor()->toPlainText() + "\n").toUtf8());
    QVERIFY(ReadFile(listing).contains("SKIP1Out(i+1) = sigma( + 1.0 * SKIP1In(i) )"));
    QCOMPARE(ReadFile(program), kSmallProgram);
    QCOMPARE(Caption(window), listing);

    // Each tab shows its own file and its own changed mark.
    window.tabs()->setCurrentIndex(0);
    QCOMPARE(Caption(window), program);
    window.program_editor()->insertPlainText("-- ");
    QCOMPARE(Caption(window), program + "*");
    window.tabs()->setCurrentIndex(2);
    QCOMPARE(Caption(window), listing);
    QVERIFY(prompts.failures.isEmpty());
  }

  void ExitSavesOrKeepsTheChangedProgram_data() {
    QTest::addColumn<bool>("titled");
    QTest::addColumn<bool>("read_only");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("Cancel keeps running") << true << false << QList<int>{kCancel} << false
                                          << false << 0;
    QTest::newRow("Yes saves under its name") << true << false << QList<int>{kYes} << true
                                              << true << 0;
    QTest::newRow("No drops the change") << true << false << QList<int>{kNo} << true << false
                                         << 0;
    QTest::newRow("Yes, untitled, Save dialog cancelled")
        << false << false << QList<int>{kYes} << false << false << 1;
    QTest::newRow("Yes, read-only file") << true << true << QList<int>{kYes} << false << false
                                         << 0;
  }

  void ExitSavesOrKeepsTheChangedProgram() {
    QFETCH(bool, titled);
    QFETCH(bool, read_only);
    QFETCH(QList<int>, answers);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QFETCH(int, dialogs);
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.net");
    WriteFile(path, kSmallProgram);
    if (read_only) QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    window.show();
    if (titled) {
      QVERIFY(window.LoadStartFile(path));
    } else {
      window.program_editor()->setPlainText(QString(kSmallProgram).chopped(1));
    }
    QTextCursor end(window.program_editor()->document());
    end.movePosition(QTextCursor::End);
    end.insertText("\n-- edited");
    prompts.answers = answers;
    window.exit_action()->trigger();
    QCOMPARE(prompts.questions, QStringList{"Save Program Changes?"});
    QCOMPARE(prompts.requests.size(), dialogs);
    QCOMPARE(prompts.failures.size(), read_only ? 1 : 0);
    QCOMPARE(window.isVisible(), !closed);
    QCOMPARE(ReadFile(path), saved ? kSmallProgram + QByteArray("-- edited\n") : kSmallProgram);
    QCOMPARE(window.program_editor()->document()->isModified(), !saved);
  }

  void NewAndOpenAskAboutTheChangedText_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("saved");
    QTest::newRow("New, Cancel") << false << int(kCancel) << false << false;
    QTest::newRow("Open, Cancel") << true << int(kCancel) << false << false;
    QTest::newRow("New, Yes") << false << int(kYes) << true << true;
    QTest::newRow("Open, Yes") << true << int(kYes) << true << true;
    QTest::newRow("Open, No") << true << int(kNo) << true << false;
  }

  void NewAndOpenAskAboutTheChangedText() {
    QFETCH(bool, open);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.net");
    const QString other = dir.filePath("other.net");
    WriteFile(path, kSmallProgram);
    WriteFile(other, "other\n");
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    window.tabs()->setCurrentIndex(0);
    QVERIFY(window.LoadStartFile(path));
    window.program_editor()->insertPlainText("-- ");
    prompts.answers = {answer};
    prompts.file_names = {other};
    (open ? window.open_action() : window.new_action())->trigger();
    QCOMPARE(prompts.questions, QStringList{"Save Changes?"});
    const QString text = window.program_editor()->toPlainText();
    if (!replaced) {
      QCOMPARE(text, "-- " + QString(kSmallProgram).chopped(1));
      QCOMPARE(Caption(window), path + "*");
    } else {
      QCOMPARE(text, open ? QString("other") : QString());
      QCOMPARE(Caption(window), open ? other : QString("NewFile.txt"));
    }
    QCOMPARE(ReadFile(path), saved ? "-- " + kSmallProgram : kSmallProgram);
    QCOMPARE(ReadFile(other), QByteArray("other\n"));
  }

  void SaveAsAddsTheEditorsSuffix_data() {
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("suffix");
    using Kind = MainWindow::EditorKind;
    QTest::newRow("program") << int(Kind::kProgram) << "prog" << "prog.net" << "net";
    QTest::newRow("program, a dot") << int(Kind::kProgram) << "prog." << "prog.net" << "net";
    QTest::newRow("program, other suffix") << int(Kind::kProgram) << "prog.txt" << "prog.txt"
                                           << "net";
    QTest::newRow("equations") << int(Kind::kEquation) << "listing" << "listing.equ" << "equ";
    QTest::newRow("Notebook") << int(Kind::kNotebook) << "notes" << "notes.txt" << "txt";
  }

  void SaveAsAddsTheEditorsSuffix() {
    QFETCH(int, editor);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, suffix);
    using Kind = MainWindow::EditorKind;
    QTemporaryDir dir;
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    if (Kind(editor) == Kind::kNotebook) {
      window.notebook_action()->trigger();
    } else {
      window.tabs()->setCurrentIndex(Kind(editor) == Kind::kProgram ? 0 : 2);
    }
    QCOMPARE(window.current_editor_kind(), Kind(editor));
    window.document(Kind(editor)).editor()->setPlainText("text");
    prompts.file_names = {dir.filePath(typed)};
    window.save_as_action()->trigger();
    QCOMPARE(ReadFile(dir.filePath(written)), QByteArray("text\n"));
    QCOMPARE(window.document(Kind(editor)).path(), dir.filePath(written));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(prompts.requests.first().suffix, suffix);
    // The next dialog starts in the file's folder.
    window.open_action()->trigger();
    QCOMPARE(prompts.requests.last().start, dir.path());
    if (Kind(editor) == Kind::kNotebook) {
      window.notebook_action()->trigger();
      QCOMPARE(window.current_editor_kind(), Kind::kProgram);
    }
  }

  // The user typed a name without a suffix; the name with it was never
  // asked about.
  void SaveAsAsksBeforeReplacingTheFileWithTheSuffix() {
    QTemporaryDir dir;
    WriteFile(dir.filePath("prog.net"), "old\n");
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    window.tabs()->setCurrentIndex(0);
    window.program_editor()->setPlainText("new");
    prompts.file_names = {dir.filePath("prog")};
    prompts.answers = {kNo};
    window.save_as_action()->trigger();
    QCOMPARE(prompts.questions.size(), 1);
    QVERIFY(prompts.questions.first().contains("already exists"));
    QCOMPARE(ReadFile(dir.filePath("prog.net")), QByteArray("old\n"));
    QVERIFY(window.document(MainWindow::EditorKind::kProgram).untitled());
  }

  void OpenedFilesComeBackByteForByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("warned");
    QTest::newRow("Latin-1 comment") << QByteArray("-- caf\xE9\n" + kSmallProgram) << true;
    QTest::newRow("Latin-1 no-break space") << QByteArray("a\xA0" "b\n") << true;
    QTest::newRow("UTF-8 no-break space") << QByteArray("a\xC2\xA0" "b\n") << false;
    QTest::newRow("CR LF, no last line end") << QByteArray("SEQ\r\nSKIP;") << false;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" + kSmallProgram) << false;
    QTest::newRow("one line end") << QByteArray("\n") << false;
  }

  // Saved unchanged, a file keeps its bytes; a change changes only itself.
  void OpenedFilesComeBackByteForByte() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, warned);
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.net");
    WriteFile(path, bytes);
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    prompts.file_names = {path};
    prompts.answers = {kYes};
    window.open_action()->trigger();
    QCOMPARE(prompts.questions.size(), warned ? 1 : 0);
    if (warned) QVERIFY(prompts.questions.first().contains("is not UTF-8 text"));
    window.save_action()->trigger();
    QCOMPARE(ReadFile(path), bytes);
    QTextCursor start(window.program_editor()->document());
    start.insertText("-- ");
    window.save_action()->trigger();
    QCOMPARE(ReadFile(path), "-- " + bytes);
    QVERIFY(prompts.failures.isEmpty());
  }

  void DeclinedOrUnkeepableBytesStayOnDisk() {
    QTemporaryDir dir;
    const QString latin1 = dir.filePath("latin1.net");
    WriteFile(latin1, "-- caf\xE9\n");
    // Bytes without a NUL, opened as text: CRs without LF among them.
    QByteArray binary;
    QRandomGenerator random(7);
    while (binary.size() < 3000) binary += char(random.bounded(1, 256));
    QVERIFY(binary.contains('\r'));
    const QString binary_path = dir.filePath("binary.net");
    WriteFile(binary_path, binary);
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    window.tabs()->setCurrentIndex(0);
    window.program_editor()->setPlainText("kept");

    // Declined, the file does not open.
    prompts.file_names = {latin1};
    prompts.answers = {kNo};
    window.open_action()->trigger();
    QCOMPARE(window.program_editor()->toPlainText(), QString("kept"));

    // A character Latin-1 has no byte for is not written as another.
    prompts.file_names = {latin1};
    prompts.answers = {kYes};
    window.open_action()->trigger();
    window.program_editor()->appendPlainText("5 \u20AC");
    window.save_action()->trigger();
    QCOMPARE(prompts.failures.size(), 1);
    QVERIFY2(prompts.failures.first().contains("line 2 has a character that Latin-1 does not have"),
             qPrintable(prompts.failures.first()));
    QCOMPARE(ReadFile(latin1), QByteArray("-- caf\xE9\n"));
    QVERIFY(window.program_editor()->document()->isModified());

    // Line ends the editor cannot hold: saving over them asks first.
    window.program_editor()->document()->setModified(false);
    prompts.questions.clear();
    prompts.file_names = {binary_path};
    prompts.answers = {kYes, kNo};
    window.open_action()->trigger();
    QCOMPARE(prompts.questions.size(), 1);
    QVERIFY(prompts.questions[0].contains("is not UTF-8 text"));
    QVERIFY(prompts.questions[0].contains("line ends that the editor cannot keep"));
    window.save_action()->trigger();
    QCOMPARE(prompts.questions.size(), 2);
    QVERIFY(prompts.questions[1].contains("Save it anyway?"));
    QCOMPARE(ReadFile(binary_path), binary);
    QVERIFY(!window.program_editor()->document()->isModified());
  }

  // Whatever name the user picks, a text goes to no other editor's file.
  void NoTextIsWrittenUnderAnotherEditorsFile() {
    QTemporaryDir dir;
    const QString program = dir.filePath("prog.net");
    WriteFile(program, kSmallProgram);
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    QVERIFY(window.LoadStartFile(program));
    window.compile_action()->trigger();
    window.tabs()->setCurrentIndex(2);
    prompts.file_names = {program};
    window.save_as_action()->trigger();
    QCOMPARE(prompts.failures.size(), 1);
    QVERIFY2(prompts.failures.first().contains("another editor holds it"),
             qPrintable(prompts.failures.first()));
    QCOMPARE(ReadFile(program), kSmallProgram);
    QVERIFY(window.document(MainWindow::EditorKind::kEquation).untitled());
    // Nor does a second editor open a file that one holds.
    window.program_editor()->setPlainText("");
    window.tabs()->setCurrentIndex(0);
    WriteFile(dir.filePath("prog.equ"), "listing\n");
    prompts.file_names = {dir.filePath("prog.equ")};
    window.tabs()->setCurrentIndex(2);
    window.open_action()->trigger();
    prompts.file_names = {dir.filePath("prog.equ")};
    window.tabs()->setCurrentIndex(0);
    window.open_action()->trigger();
    QCOMPARE(prompts.failures.size(), 2);
    QVERIFY(prompts.failures.last().contains("is open in another editor"));
    QCOMPARE(window.program_editor()->toPlainText(), QString());
  }

  // The Notebook is a scratch pad; once it has a file, its changes are
  // asked about like the editors'.
  void ExitAsksAboutANotebookThatHasAFile() {
    QTemporaryDir dir;
    const QString notes = dir.filePath("notes.txt");
    MainWindow window(WindowStart::kDefaults);
    ScriptedPrompts prompts(window);
    window.show();
    QTest::keyClicks(window.notebook_window()->editor(), "1+1");
    QVERIFY(window.close());
    QVERIFY(prompts.questions.isEmpty());

    window.show();
    window.notebook_action()->trigger();
    prompts.file_names = {notes};
    window.save_action()->trigger();
    QCOMPARE(ReadFile(notes), QByteArray("1+1\n"));
    QTest::keyClick(window.notebook_window()->editor(), Qt::Key_E, Qt::ControlModifier);
    prompts.answers = {kCancel};
    QVERIFY(!window.close());
    QCOMPARE(prompts.questions, QStringList{"Save Notebook Changes?"});
    prompts.answers = {kYes};
    QVERIFY(window.close());
    QCOMPARE(ReadFile(notes), QByteArray("1+1\n2\n"));
  }

  void RunningOutOfMemoryInCompileKeepsTheProgram() {
    int compiles = 0;
    MainWindow window(WindowStart::kDefaults,
                      [&compiles](const std::vector<std::string>& lines,
                                  const veldor::CompileOptions& options, veldor::Net& net,
                                  veldor::DiagnosticSink& sink) {
                        if (++compiles == 1) throw std::bad_alloc();
                        return veldor::CompileProgram(lines, options, net, sink);
                      });
    ScriptedPrompts prompts(window);
    window.program_editor()->setPlainText(QString(kSmallProgram));
    window.program_editor()->document()->setModified(true);
    window.compile_action()->trigger();
    QCOMPARE(prompts.failures, QStringList{"Not enough memory to compile this program."});
    QCOMPARE(window.program_editor()->toPlainText(), QString(kSmallProgram));
    QVERIFY(window.program_editor()->document()->isModified());
    QVERIFY(!window.session().compiled());
    QCOMPARE(window.session().net().neuron_count(), 0);
    // The workbench goes on.
    window.compile_action()->trigger();
    QVERIFY(window.session().compiled());
    QVERIFY(window.network_panel()->text().startsWith("OK : "));
  }

  void KeywordsCommentsAndLiteralsAreHighlighted() {
    MainWindow window(WindowStart::kDefaults);
    window.program_editor()->setPlainText(
        "seq x := -12; (* a\ncomment *) y := 'it''s' // rest");
    auto* highlighter = window.program_editor()->document()->findChild<veldor::SyntaxHighlighter*>();
    QVERIFY(highlighter != nullptr);
    // Returns the format the highlighter gave to one character, or a default format where it gave
    // none. Blocks and columns count from 0, and a range covers its start but not its end.
    auto format_at = [&](int block, int column) {
      const QTextBlock text_block = window.program_editor()->document()->findBlockByNumber(block);
      // A syntax highlighter keeps its formats in the layout of each block and not in the
      // document's own character formats, so a text cursor would not see them.
      for (const QTextLayout::FormatRange& range : text_block.layout()->formats()) {
        if (column >= range.start && column < range.start + range.length) return range.format;
      }
      return QTextCharFormat();
    };
    QCOMPARE(format_at(0, 0), highlighter->keyword_format());   // seq
    QCOMPARE(format_at(0, 4), QTextCharFormat());               // x
    // Column 9 is the minus sign, so this checks that the sign is coloured as part of the number.
    QCOMPARE(format_at(0, 9), highlighter->literal_format());   // -12
    QCOMPARE(format_at(0, 15), highlighter->comment_format());  // (* a
    // The comment opened in the line above is still open here, so this format depends on the state
    // carried from one block to the next.
    QCOMPARE(format_at(1, 2), highlighter->comment_format());   // comment *)
    QCOMPARE(format_at(1, 17), highlighter->literal_format());  // 'it''s'
    QCOMPARE(format_at(1, 26), highlighter->comment_format());  // // rest
    // Keywords are recognised in any mix of case, while the function name used in the equation
    // listing is not one of them.
    QVERIFY(veldor::SyntaxHighlighter::IsKeyword("EndDef"));
    QVERIFY(!veldor::SyntaxHighlighter::IsKeyword("SIGMA"));
  }

  void HelpKeysOpenTheirPages_data() {
    QTest::addColumn<bool>("keywords");
    QTest::addColumn<QString>("page");
    QTest::newRow("F1") << false << "panelsmenupage.html";
    QTest::newRow("Ctrl+F1") << true << "referencepage.html";
  }

  void HelpKeysOpenTheirPages() {
    QFETCH(bool, keywords);
    QFETCH(QString, page);
    MainWindow window(WindowStart::kDefaults);
    (keywords ? window.keywords_action() : window.help_file_action())->trigger();
    QVERIFY(window.help_window() != nullptr);
    QVERIFY(window.help_window()->isVisible());
    QCOMPARE(window.help_window()->browser()->source().fileName(), page);
    // The browser reports its source even when little was shown, so the length of the text is
    // checked as well, to prove that a real page was loaded.
    QVERIFY(window.help_window()->browser()->toPlainText().size() > 200);
  }
};

// The macro supplies main(), with the application object that the widgets need, and runs all the
// slots above. The class with Q_OBJECT is defined in a source file and not in a header, so the
// generated moc code has to be included after it.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
