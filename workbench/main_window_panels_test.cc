// What the main window's panels show around Compile, a run and the Edit
// commands, headless: the Selected Equation memo after a new compile, the
// progress bar against Max. Iteration during a run and after it, and the
// help panel after Replace All and a search that finds nothing; and the help
// page that F1 shows, which names every menu item.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "workbench/edit_commands.h"
#include "workbench/executor_controls.h"
#include "workbench/gui_test_support.h"
#include "workbench/help_window.h"
#include "workbench/main_window.h"
#include "workbench/neuron_list_panel.h"

Q_DECLARE_METATYPE(veldor::RunResult)

namespace {

using veldor::ChildNamed;
using veldor::MainWindow;
using veldor::RunResult;
using veldor::WindowStart;

QString Example(const QString& name) {
  return QFINDTESTDATA("../examples/" + name);
}

// The window's boxes, recorded instead of shown.
struct RecordedPrompts {
  explicit RecordedPrompts(MainWindow& window) {
    window.prompts().inform = [this](const QString& text) { messages << text; };
    window.prompts().fail = [this](const QString& text) { failures << text; };
    window.prompts().confirm = [](const QString&) { return true; };
  }
  QStringList messages;
  QStringList failures;
};

// What the bar showed when its value changed, and where the run stood.
struct BarSample {
  int value;
  int maximum;
  int iteration;
  bool under_way;  // the run has started and not ended
};

}  // namespace

class MainWindowPanelsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { qRegisterMetaType<RunResult>(); }

  // The memo and the line under it showed a neuron of the old program; a
  // new compile, accepted or not, empties both.
  void CompileEmptiesTheSelectedEquation_data() {
    QTest::addColumn<QString>("next_program");
    QTest::newRow("another program")
        << "VELDOR other(0,0) IS\nSEQ\n  STOP;\nENDSEQ;\nENDDEF.";
    QTest::newRow("a program with an error") << "VELDOR other(0,0) IS\nSEQ SKIP SKIP;";
  }

  void CompileEmptiesTheSelectedEquation() {
    QFETCH(QString, next_program);
    MainWindow window(WindowStart::kDefaults);
    RecordedPrompts prompts(window);
    QVERIFY(window.LoadStartFile(Example("sequence.net")));
    window.compile_action()->trigger();
    veldor::NeuronListPanel& panel = *window.neuron_list_panel();
    panel.showNeuron("SKIP1Out");
    auto* memo = ChildNamed<QPlainTextEdit>(panel, "EquationMemo");
    auto* line = ChildNamed<QLabel>(panel, "StatementLabel");
    QVERIFY(memo->toPlainText().startsWith("SKIP1Out(i+1) = sigma("));
    QVERIFY(line->text().startsWith("Line "));
    QVERIFY(panel.statementLine() > 0);

    window.program_editor()->setPlainText(next_program);
    window.compile_action()->trigger();
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(line->text(), QString());
    QCOMPARE(panel.statementLine(), 0);
  }

  // Execute: while the run goes on the bar shows the counter against
  // Max. Iteration, never going back; at the end it is empty.
  void TheProgressBarFollowsExecuteAndEmptiesAtTheEnd() {
    MainWindow window(WindowStart::kDefaults);
    RecordedPrompts prompts(window);
    QVERIFY(window.LoadStartFile(Example("never_ends.net")));
    window.executor_controls()->max_iteration_edit()->setValue(3000);
    window.compile_action()->trigger();
    QProgressBar* bar = window.progress_bar();
    QCOMPARE(bar->value(), bar->minimum());

    QList<BarSample> samples;
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
      samples << BarSample{value, bar->maximum(), window.session().iteration(),
                           window.running() && !window.session().stopped()};
    });
    QSignalSpy ended(&window, &MainWindow::runEnded);
    window.execute_action()->trigger();
    QVERIFY(window.running());
    QVERIFY(ended.wait(20000));
    QCOMPARE(ended.first().first().value<RunResult>(), RunResult::kLimitReached);

    int during = 0, last = 0;
    for (const BarSample& s : samples) {
      if (!s.under_way) continue;
      QCOMPARE(s.maximum, 3000);
      QCOMPARE(s.value, s.iteration);
      QVERIFY(s.value >= last);
      last = s.value;
      if (s.value > 0 && s.value < 3000) ++during;
    }
    QVERIFY2(during >= 2, qPrintable(QString("%1 values during the run").arg(during)));
    QCOMPARE(window.session().iteration(), 3000);
    QCOMPARE(bar->value(), 0);
    QVERIFY(bar->maximum() > 0);  // empty, not a busy indicator
  }

  // Single steps are a run under way too; the Step that meets the end
  // empties the bar.
  void StepsMoveTheProgressBarAndTheEndEmptiesIt() {
    MainWindow window(WindowStart::kDefaults);
    RecordedPrompts prompts(window);
    QVERIFY(window.LoadStartFile(Example("sequence.net")));
    window.executor_controls()->max_iteration_edit()->setValue(40);
    window.compile_action()->trigger();
    QProgressBar* bar = window.progress_bar();
    window.step_action()->trigger();
    QCOMPARE(bar->maximum(), 40);
    QCOMPARE(bar->value(), 1);
    window.step_action()->trigger();
    QCOMPARE(bar->value(), 2);
    for (int i = 0; i < 40 && !window.session().stopped(); ++i) {
      window.step_action()->trigger();
      if (!window.session().stopped()) QCOMPARE(bar->value(), window.session().iteration());
    }
    QVERIFY(window.session().stopped());
    QVERIFY(window.session().iteration() < 40);  // the end neuron, not the limit
    QCOMPARE(bar->value(), 0);

    // Max. Iteration changed between two steps is the bar's new range.
    window.step_action()->trigger();
    window.executor_controls()->max_iteration_edit()->setValue(20);
    window.step_action()->trigger();
    QCOMPARE(bar->maximum(), 20);
    QCOMPARE(bar->value(), 2);
  }

  // Replace All's count reaches the window's help panel; a search that
  // finds nothing says so in the window's error box.
  void EditCommandsReportInTheWindow() {
    MainWindow window(WindowStart::kDefaults);
    RecordedPrompts prompts(window);
    window.program_editor()->setPlainText(
        "VELDOR p(0,0) IS\nSEQ\n  SKIP;\n  SKIP;\nENDSEQ;\nENDDEF.");
    window.tabs()->setCurrentIndex(0);
    veldor::EditCommands& commands = *window.edit_commands();
    QDialog* replace = commands.replaceDialog();
    ChildNamed<QLineEdit>(*replace, "FindText")->setText("SKIP");
    ChildNamed<QLineEdit>(*replace, "ReplaceText")->setText("STOP");
    QTest::mouseClick(ChildNamed<QPushButton>(*replace, "ReplaceAllButton"), Qt::LeftButton);
    QCOMPARE(window.help_panel()->text(), QString("Replaced 2 occurrences of \"SKIP\""));
    QVERIFY(prompts.failures.isEmpty());

    ChildNamed<QLineEdit>(*commands.findDialog(), "FindText")->setText("skip");
    QAction* find_next = nullptr;
    for (QAction* action : window.edit_menu()->actions()) {
      if (action->text() == "Find Next") find_next = action;
    }
    QVERIFY(find_next != nullptr);
    find_next->trigger();
    QCOMPARE(prompts.failures, QStringList({"Could not find: skip"}));
  }

  // F1's page names every item of the menu bar, so a new command comes
  // with its help.
  void TheHelpPageNamesEveryMenuItem() {
    MainWindow window(WindowStart::kDefaults);
    QFile page(QDir(veldor::HelpWindow::HelpFolder()).filePath("panelsmenupage.html"));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    QTextDocument document;
    document.setHtml(QString::fromUtf8(page.readAll()));
    const QString text = document.toPlainText().simplified();
    QStringList missing;
    int items = 0;
    for (QAction* menu : window.menuBar()->actions()) {
      for (QAction* item : menu->menu()->actions()) {
        if (item->isSeparator()) continue;
        ++items;
        const QString name = item->text().remove('&').remove("...");
        if (!text.contains(name)) missing << name;
      }
    }
    QVERIFY(items > 30);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
  }
};

QTEST_MAIN(MainWindowPanelsTest)
#include "main_window_panels_test.moc"
