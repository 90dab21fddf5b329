// From a neuron to the statement that made it and back: the statement and
// construct under the Selected Equation memo, the jump to the program line,
// and the neuron list narrowed to one line's neurons.
#include <QAbstractItemModel>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>

#include "naming/constructs.h"
#include "workbench/main_window.h"
#include "workbench/neuron_list_panel.h"
#include "workbench/template_menu.h"

using veldor::MainWindow;
using veldor::NeuronListPanel;
using veldor::WindowStart;

namespace {

// The tests drive a real main window: they compile an example, click in the neuron list or move
// the editor's caret, and compare what the window shows with the session's net. CompileExample
// comes before any lookup, since both the list and the net's line origins are read after it.
// Expected neuron names are taken from the net through NeuronsOfLine rather than written out, so
// only the line numbers and the statement text are tied to the example program.
QString Example(const QString& name) {
  return QStringLiteral(VELDOR_EXAMPLES_DIR "/") + name;
}

QTableView* ListOf(NeuronListPanel* panel) {
  return panel->findChild<QTableView*>("ListNeurons");
}

QStringList ListedNames(NeuronListPanel* panel) {
  // The model is asked for anew on each call, so the result follows the rows now listed, including
  // a list narrowed to one line.
  QAbstractItemModel* model = ListOf(panel)->model();
  QStringList names;
  for (int row = 0; row < model->rowCount(); ++row)
    names << model->index(row, 0).data().toString();
  return names;
}

void ClickNeuron(NeuronListPanel* panel, const QString& name) {
  QTableView* view = ListOf(panel);
  const QModelIndex index =
      view->model()->index(static_cast<int>(ListedNames(panel).indexOf(name)), 0);
  // An absent name gives row -1 and so an invalid index, which is caught here. The macro returns
  // from this helper only; the caller carries on with the test already marked as failed.
  QVERIFY2(index.isValid(), qPrintable(name));
  // A row out of sight has its rectangle outside the viewport, and the click would miss it without
  // this scroll.
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// The net's neurons made by program line |line|, in list order.
QStringList NeuronsOfLine(MainWindow& window, int line) {
  const veldor::Net& net = window.session().net();
  QStringList names;
  // Neurons are numbered from 1 up to and including the count.
  for (int i = 1; i <= net.neuron_count(); ++i) {
    const std::string name = net.NeuronAt(i).name;
    if (net.OriginLineOf(name) == line) names << QString::fromStdString(name);
  }
  return names;
}

void CompileExample(MainWindow& window, const QString& name) {
  QVERIFY(window.LoadStartFile(Example(name)));
  // This is set before compiling, so that any message the compile raises fails the test with its
  // own text.
  window.prompts().inform = [](const QString& text) { QFAIL(qPrintable(text)); };
  window.compile_action()->trigger();
  // The neuron list has to be on the tab in front before its rows can be clicked.
  window.tabs()->setCurrentIndex(1);
}

void PutCaretOnLine(QPlainTextEdit* editor, int line) {
  editor->setTextCursor(QTextCursor(editor->document()->findBlockByNumber(line - 1)));
}

// Line 17 of sum_to_n.net is "      i := SUCC(i);".
constexpr int kIncrementLine = 17;

}  // namespace

class TraceabilityTest : public QObject {
  Q_OBJECT

 private slots:
  void SelectedNeuronShowsItsLineAndConstruct() {
    MainWindow window(WindowStart::kDefaults);
    window.show();
    CompileExample(window, "sum_to_n.net");
    const QStringList made = NeuronsOfLine(window, kIncrementLine);
    // Without this check an empty list would skip the loop below and prove nothing.
    QVERIFY(!made.isEmpty());
    NeuronListPanel* panel = window.neuron_list_panel();
    auto* statement = panel->findChild<QLabel*>("StatementLabel");
    QVERIFY(statement != nullptr);
    for (const QString& name : made) {
      ClickNeuron(panel, name);
      // The expected block and kind are worked out from the neuron's name alone, while the label
      // must also show the line's number and its statement without the indent.
      const veldor::Construct construct = veldor::ConstructOfNeuron(name.toStdString());
      QCOMPARE(statement->text(),
               QString("Line 17: i := SUCC(i);\n%1, %2")
                   .arg(QString::fromStdString(construct.block),
                        QString::fromStdString(construct.kind)));
    }
    // The increment's own neurons are an assignment's.
    bool assignment = false;
    // One assignment neuron is enough; the line's other neurons may be of other kinds.
    for (const QString& name : made)
      assignment |= veldor::ConstructOfNeuron(name.toStdString()).kind == "assignment";
    QVERIFY(assignment);
    QVERIFY(statement->toolTip().contains("Ctrl+Shift+G"));
  }

  void DoubleClickAndKeyPutTheCaretOnTheLine() {
    MainWindow window(WindowStart::kDefaults);
    window.show();
    CompileExample(window, "sum_to_n.net");
    NeuronListPanel* panel = window.neuron_list_panel();
    auto* statement = panel->findChild<QLabel*>("StatementLabel");
    ClickNeuron(panel, NeuronsOfLine(window, kIncrementLine).first());

    QTest::mouseDClick(statement, Qt::LeftButton);
    QCOMPARE(window.tabs()->currentIndex(), 0);
    QCOMPARE(window.program_editor()->textCursor().blockNumber() + 1, kIncrementLine);

    PutCaretOnLine(window.program_editor(), 1);
    window.tabs()->setCurrentIndex(1);
    ClickNeuron(panel, NeuronsOfLine(window, 18).first());
    // Shortcuts reach only the active window.
    window.activateWindow();
    // Activation is settled by the window system some time after the request, so the key must wait
    // for it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ListOf(panel)->setFocus();
    QTest::keyClick(ListOf(panel), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.tabs()->currentIndex(), 0);
    QCOMPARE(window.program_editor()->textCursor().blockNumber() + 1, 18);
  }

  void ShowNeuronsOfThisLineLeavesOnlyThatLinesNeurons() {
    MainWindow window(WindowStart::kDefaults);
    window.show();
    CompileExample(window, "sum_to_n.net");
    NeuronListPanel* panel = window.neuron_list_panel();
    // The full list is kept from before the narrowing, to compare with after the button is
    // pressed.
    const QStringList all = ListedNames(panel);
    window.tabs()->setCurrentIndex(0);
    // The command takes its line from the editor's caret, so this has to precede the trigger.
    PutCaretOnLine(window.program_editor(), kIncrementLine);

    window.show_line_neurons_action()->trigger();
    QCOMPARE(window.tabs()->currentIndex(), 1);
    QVERIFY(panel->showingOnly());
    // Both lists are in the net's order, so the comparison checks the order as well as the names.
    QCOMPARE(ListedNames(panel), NeuronsOfLine(window, kIncrementLine));
    auto* only = panel->findChild<QLabel*>("OnlyLabel");
    // A widget counts as visible only when its parents are shown too, which is why the window was
    // shown and the list's tab must be in front.
    QVERIFY(only->isVisible());
    QCOMPARE(only->text(), QString("Only the %1 neuron(s) of line 17")
                               .arg(NeuronsOfLine(window, kIncrementLine).size()));
    // A refresh keeps the narrowing; the button brings the whole list back.
    window.refresh_action()->trigger();
    QCOMPARE(ListedNames(panel), NeuronsOfLine(window, kIncrementLine));
    QTest::mouseClick(panel->findChild<QPushButton*>("ShowAllButton"), Qt::LeftButton);
    QVERIFY(!panel->showingOnly());
    QVERIFY(!only->isVisible());
    QCOMPARE(ListedNames(panel), all);
  }

  void CommandIsInTheToolsMenuAndTheEditorsContextMenu() {
    // Only the menus' contents are looked at, so the window is neither shown nor given a program.
    MainWindow window(WindowStart::kDefaults);
    QAction* command = window.show_line_neurons_action();
    QCOMPARE(command->text(), QString("Show &Neurons of This Line"));
    // Comparing pointers proves that both menus hold the same action object, and here it stands
    // ahead of the templates.
    QCOMPARE(window.template_menu()->actions().first(), command);
    bool in_tools = false;
    for (QAction* top : window.menuBar()->actions()) {
      if (top->text() != "&Tools") continue;
      in_tools = top->menu()->actions().contains(command);
    }
    QVERIFY(in_tools);
  }
};

QTEST_MAIN(TraceabilityTest)
#include "traceability_test.moc"
