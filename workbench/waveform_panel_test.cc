// The waveform: neurons watched from the neuron list's context menu, their
// values recorded through a run, the ring of the last iterations, digital
// and decoded traces, zoom and scroll.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "engine/codes.h"
#include "workbench/main_window.h"
#include "workbench/neuron_list_panel.h"
#include "workbench/waveform_panel.h"

using veldor::MainWindow;
using veldor::NeuronListPanel;
using veldor::WaveformPanel;
using veldor::WaveformRecording;
using veldor::WindowStart;

namespace {

// Joins an example's file name to the examples directory. The slash is glued on by literal
// concatenation, so VELDOR_EXAMPLES_DIR has to expand to a string literal.
QString Example(const QString& name) {
  return QStringLiteral(VELDOR_EXAMPLES_DIR "/") + name;
}

// Makes |name| the list's current neuron and picks |item| from the list's
// context menu.
void ChooseFromListMenu(NeuronListPanel* panel, const QString& name, const QString& item) {
  // The item is triggered on the menu's action directly, without popping the menu up. A failed
  // check in here records the failure and returns from this helper only; the calling test goes on
  // with its next line.
  auto* view = panel->findChild<QTableView*>("ListNeurons");
  QAbstractItemModel* model = view->model();
  int row = -1;
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->index(r, 0).data().toString() == name) row = r;
  QVERIFY2(row >= 0, qPrintable(name));
  const QModelIndex index = model->index(row, 0);
  // visualRect() gives viewport coordinates, so the row is scrolled into view first; otherwise the
  // click could fall outside the visible area and select nothing.
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  for (QAction* action : panel->listMenu()->actions()) {
    if (action->text() == item) {
      QVERIFY(action->isEnabled());
      action->trigger();
      return;
    }
  }
  // Reached only when no action carries the text, since a match returns from the loop.
  QFAIL(qPrintable(item));
}

// Starts a run and waits in the event loop for its end. Each way of not finishing maps to a result
// other than kEndNeuronFired, so callers need a single comparison.
veldor::RunResult RunToEnd(MainWindow& window) {
  // The spy is connected before the trigger so that an end signalled early is not missed.
  QSignalSpy ended(&window, &MainWindow::runEnded);
  window.execute_action()->trigger();
  if (!window.running()) return veldor::RunResult::kNotCompiled;
  // Twenty seconds without runEnded is reported as kPaused.
  if (!ended.wait(20000)) return veldor::RunResult::kPaused;
  return ended.first().first().value<veldor::RunResult>();
}

// Maps a variable's name in the program to the key that names its neuron in the list and in the
// recording; empty when the program has no such variable.
QString KeyOf(MainWindow& window, const std::string& variable) {
  for (const veldor::ProgramVariable& v : window.session().variables())
    if (v.name == variable) return QString::fromStdString(v.key);
  return {};
}

// The pointer leads into the recording's vector of traces, so it holds only until a trace is added
// or removed. Null when the name is not watched.
const WaveformRecording::Trace* TraceOf(const WaveformRecording& recording,
                                        const QString& name) {
  for (const WaveformRecording::Trace& trace : recording.traces())
    if (trace.name == name.toStdString()) return &trace;
  return nullptr;
}

// The first neuron of the net whose name ends in |suffix|.
QString NeuronEndingIn(MainWindow& window, const QString& suffix) {
  const veldor::Net& net = window.session().net();
  // Neurons are numbered from 1, so the count itself is the last valid index.
  for (int i = 1; i <= net.neuron_count(); ++i) {
    const QString name = QString::fromStdString(net.NeuronAt(i).name);
    if (name.endsWith(suffix)) return name;
  }
  return {};
}

}  // namespace

class WaveformPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void RecordsTheWatchedNeuronsThroughARun() {
    MainWindow window(WindowStart::kDefaults);
    window.show();
    QVERIFY(window.LoadStartFile(Example("sum_to_n.net")));
    window.compile_action()->trigger();
    window.tabs()->setCurrentIndex(1);
    NeuronListPanel* panel = window.neuron_list_panel();
    WaveformPanel* waveform = window.waveform_panel();
    const QString sum = KeyOf(window, "sum");
    const QString out = NeuronEndingIn(window, "Out");
    QVERIFY(!sum.isEmpty() && !out.isEmpty());

    // The dock starts hidden, and watching a neuron is what opens it.
    QVERIFY(!window.waveform_dock()->isVisible());
    ChooseFromListMenu(panel, sum, "Watch in Waveform");
    ChooseFromListMenu(panel, out, "Watch in Waveform");
    QVERIFY(window.waveform_dock()->isVisible());
    // Names come back in the order they were watched, not in the net's order.
    QCOMPARE(waveform->watchedNames(), (QStringList{sum, out}));

    QCOMPARE(RunToEnd(window), veldor::RunResult::kEndNeuronFired);
    const veldor::Net& net = window.session().net();
    const WaveformRecording& recording = waveform->recording();
    // One entry per iteration, from counter 1 to the last. This holds because the run is shorter
    // than kCapacity; a longer one would have lost its oldest entries.
    QCOMPARE(recording.size(), std::size_t(window.session().iteration()));
    QCOMPARE(recording.CounterAt(0), 1);
    QCOMPARE(recording.CounterAt(recording.size() - 1), window.session().iteration());
    for (const QString& name : {sum, out}) {
      const WaveformRecording::Trace* trace = TraceOf(recording, name);
      // Values are copied after an iteration is complete, so the newest entry must equal what the
      // net holds once the run has ended.
      QCOMPARE(recording.ValueAt(*trace, recording.size() - 1),
               double(net.GetValue(name.toStdString())));
    }
    // sum ends at 55; its code passed through the codes of 1, 3, 6, ...
    const WaveformRecording::Trace* sum_trace = TraceOf(recording, sum);
    // The trace stores the neuron's raw code, and DecodeInt turns it back into the integer: 1 + 2
    // + ... + 10 = 55. An empty optional would fail the comparison too.
    QCOMPARE(veldor::DecodeInt(recording.ValueAt(*sum_trace, recording.size() - 1)),
             std::optional<int64_t>(55));
    QVERIFY(!sum_trace->binary);
    QVERIFY(TraceOf(recording, out)->binary);

    // The context menu offers to stop watching what is watched.
    ChooseFromListMenu(panel, sum, "Stop Watching");
    // Removing a trace changes the vector, so sum_trace must not be used from here on.
    QCOMPARE(waveform->watchedNames(), QStringList{out});
    // Compile starts the recording afresh; the watch stays.
    window.compile_action()->trigger();
    QCOMPARE(recording.size(), std::size_t(0));
    QCOMPARE(waveform->watchedNames(), QStringList{out});
  }

  void KeepsTheLastIterations() {
    veldor::Net net;
    net.AddNeuron("A", 0);
    net.AddNeuron("B", 0);
    WaveformRecording recording;
    QVERIFY(recording.Watch("A", net));
    QVERIFY(recording.Watch("B", net));
    QVERIFY(!recording.Watch("A", net));
    QVERIFY(WaveformRecording::kCapacity >= 100000);
    const int iterations = static_cast<int>(WaveformRecording::kCapacity) + 54321;
    for (int counter = 1; counter <= iterations; ++counter) {
      net.SetValue("A", counter % 1000);
      net.SetValue("B", counter % 2);
      recording.Record(net, counter);
    }
    QCOMPARE(recording.size(), WaveformRecording::kCapacity);
    QCOMPARE(recording.CounterAt(0), iterations - int(WaveformRecording::kCapacity) + 1);
    const WaveformRecording::Trace& a = recording.traces()[0];
    const WaveformRecording::Trace& b = recording.traces()[1];
    for (std::size_t p : {std::size_t{0}, std::size_t{777}, recording.size() - 1}) {
      const int counter = recording.CounterAt(p);
      QCOMPARE(recording.ValueAt(a, p), double(counter % 1000));
      QCOMPARE(recording.ValueAt(b, p), double(counter % 2));
    }
    QVERIFY(!a.binary);
    QVERIFY(b.binary);
    // A pinned cursor finds its iteration by counter, while it is kept.
    const int oldest = recording.CounterAt(0);
    QCOMPARE(recording.PositionOf(oldest), std::optional<std::size_t>(0));
    QCOMPARE(recording.PositionOf(oldest + 777), std::optional<std::size_t>(777));
    QCOMPARE(recording.PositionOf(iterations), std::optional<std::size_t>(recording.size() - 1));
    QVERIFY(!recording.PositionOf(oldest - 1));
    QVERIFY(!recording.PositionOf(iterations + 1));
  }

  void ZoomsWithTheWheelAndScrollsOverIterations() {
    MainWindow window(WindowStart::kDefaults);
    window.resize(1000, 800);
    window.show();
    QVERIFY(window.LoadStartFile(Example("sum_to_n.net")));
    window.compile_action()->trigger();
    window.tabs()->setCurrentIndex(1);
    WaveformPanel* waveform = window.waveform_panel();
    const QString i = KeyOf(window, "i");
    ChooseFromListMenu(window.neuron_list_panel(), i, "Watch in Waveform");
    QCOMPARE(RunToEnd(window), veldor::RunResult::kEndNeuronFired);
    waveform->zoomToFit();
    const double whole = waveform->viewSpan();
    QCOMPARE(whole, double(waveform->recording().size()));

    QWidget* view = waveform->findChild<QWidget*>("WaveformView");
    // Near the right edge, over the plot. Over the names at the left the wheel scrolls the rows
    // instead of zooming.
    const QPointF at(view->width() - 10, view->height() / 2);
    // An angle delta of 240 is two notches of an ordinary wheel, turned away from the user.
    QWheelEvent in(at, view->mapToGlobal(at), {}, QPoint(0, 240), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &in);
    QVERIFY(waveform->viewSpan() < whole);

    auto* bar = waveform->findChild<QScrollBar*>("WaveformScrollBar");
    // The scroll bar takes its range from the view here. A maximum above 0 shows that the zoomed
    // view no longer covers the whole recording.
    waveform->updatePlot();
    QVERIFY(bar->maximum() > 0);
    // Going back to the oldest iteration takes the view off the newest ones, so it stops following
    // the run.
    bar->setValue(0);
    QCOMPARE(waveform->viewStart(), 0.0);
    QVERIFY(!waveform->followsRun());

    // Decoded shows the integer's value; raw its code.
    auto* decoded = waveform->findChild<QCheckBox*>("WaveformDecodedBox");
    QVERIFY(!waveform->decoded());
    decoded->click();
    QVERIFY(waveform->decoded());
  }

  // Opening the dock grows the window for it, but never past the screen,
  // which would hide the status bar and the dock's own scroll bar.
  void OpeningTheDockKeepsTheWindowOnTheScreen() {
    MainWindow window(WindowStart::kDefaults);
    window.show();
    QVERIFY(window.LoadStartFile(Example("running_sum.net")));
    window.compile_action()->trigger();
    window.watchNeuron("Mn0In");
    QVERIFY(window.waveform_panel()->isVisible());
    // frameGeometry() counts the title bar and borders, and availableGeometry() leaves out space
    // reserved by the desktop, such as a task bar.
    QVERIFY(window.frameGeometry().height() <= window.screen()->availableGeometry().height());
  }

  // Decoded, an integer is a stepped line on a value axis: the higher the
  // value, the higher the line, equal values level; the axis's scale is the
  // lowest and the highest value in view. The iterations where the
  // variable's neuron is cleared (0) are left out rather than drawn at the
  // coding's bottom end.
  void ADecodedIntegerIsASteppedLineOnItsValueAxis() {
    MainWindow window(WindowStart::kDefaults);
    window.resize(1000, 800);
    window.show();
    QVERIFY(window.LoadStartFile(Example("sum_to_n.net")));
    window.compile_action()->trigger();
    const QString sum = KeyOf(window, "sum");
    window.watchNeuron(sum);
    QCOMPARE(RunToEnd(window), veldor::RunResult::kEndNeuronFired);
    WaveformPanel* waveform = window.waveform_panel();
    waveform->setDecoded(true);
    waveform->zoomToFit();
    QCOMPARE(waveform->axisLabels(sum), (QStringList{"55", "0"}));

    const WaveformRecording& recording = waveform->recording();
    const WaveformRecording::Trace& trace = *TraceOf(recording, sum);
    const QRect row = waveform->traceRect(sum);
    std::vector<std::pair<int64_t, int>> drawn;  // value, y
    for (std::size_t p = 0; p < recording.size(); ++p) {
      const double code = recording.ValueAt(trace, p);
      const std::optional<QPoint> at = waveform->tracePoint(sum, p);
      QCOMPARE(at.has_value(), code != 0);
      if (!at) continue;
      QVERIFY(row.contains(*at));
      drawn.emplace_back(*veldor::DecodeInt(code), at->y());
    }
    QVERIFY(drawn.size() > recording.size() / 2);
    for (const auto& [value, y] : drawn) {
      for (const auto& [other, other_y] : drawn) {
        if (value < other) QVERIFY2(y > other_y, qPrintable(QString("%1 %2").arg(value).arg(other)));
        if (value == other) QCOMPARE(y, other_y);
      }
    }
    // Raw, the same trace's scale is its codes'.
    waveform->setDecoded(false);
    QCOMPARE(waveform->axisLabels(sum), (QStringList{"0.5000000000055", "0"}));
  }

  // The cursor follows the mouse over the traces and reads each trace's
  // value at its iteration, decoded where the view is; a click keeps it
  // there when the mouse leaves.
  void TheCursorReadsTheValuesAtItsIteration() {
    MainWindow window(WindowStart::kDefaults);
    window.resize(1000, 800);
    window.show();
    QVERIFY(window.LoadStartFile(Example("sum_to_n.net")));
    window.compile_action()->trigger();
    const QString sum = KeyOf(window, "sum");
    window.watchNeuron(sum);
    window.watchNeuron("Mn0Out");
    QCOMPARE(RunToEnd(window), veldor::RunResult::kEndNeuronFired);
    WaveformPanel* waveform = window.waveform_panel();
    waveform->setDecoded(true);
    waveform->zoomToFit();
    QVERIFY(!waveform->cursorIteration());
    QVERIFY(waveform->cursorText().isEmpty());

    const WaveformRecording& recording = waveform->recording();
    const WaveformRecording::Trace& trace = *TraceOf(recording, sum);
    // The first iteration at which sum holds 1, and the last one.
    std::size_t one = 0;
    while (recording.ValueAt(trace, one) != double(veldor::CodeInt(1))) ++one;
    const std::size_t last = recording.size() - 1;
    QWidget* view = waveform->findChild<QWidget*>("WaveformView");
    auto* readout = waveform->findChild<QLabel*>("WaveformCursor");
    QVERIFY(readout != nullptr);

    QTest::mouseClick(view, Qt::LeftButton, {}, *waveform->tracePoint(sum, one));
    const QString at_one = QString("Iteration %1: %2 = 1, Mn0Out = 0").arg(recording.CounterAt(one)).arg(sum);
    QCOMPARE(waveform->cursorText(), at_one);
    QCOMPARE(readout->text(), at_one);
    // Raw, the readout gives the codes.
    waveform->setDecoded(false);
    QCOMPARE(waveform->cursorText(),
             QString("Iteration %1: %2 = 0.5000000000001, Mn0Out = 0").arg(recording.CounterAt(one)).arg(sum));
    waveform->setDecoded(true);

    // Moving over the traces takes the cursor along; leaving puts it back
    // where it was clicked.
    QTest::mouseMove(view, *waveform->tracePoint(sum, last));
    QCOMPARE(waveform->cursorIteration(), std::optional<int>(recording.CounterAt(last)));
    QCOMPARE(waveform->cursorText(),
             QString("Iteration %1: %2 = 55, Mn0Out = 1").arg(recording.CounterAt(last)).arg(sum));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    QCOMPARE(waveform->cursorIteration(), std::optional<int>(recording.CounterAt(one)));
    QCOMPARE(readout->text(), at_one);

    // A new compile starts without a cursor.
    window.compile_action()->trigger();
    QVERIFY(!waveform->cursorIteration());
  }

  // Compiling another program keeps the watches whose names its net has
  // and drops the others, saying which, in the help panel and the dock. A
  // compile that fails drops nothing.
  void CompilingAnotherProgramDropsTheWatchesItLacks() {
    MainWindow window(WindowStart::kDefaults);
    window.show();
    QVERIFY(window.LoadStartFile(Example("sum_to_n.net")));
    window.compile_action()->trigger();
    const QString sum = KeyOf(window, "sum");
    const QString i = KeyOf(window, "i");
    for (const QString& name : {sum, QString("Mn0Out"), i}) window.watchNeuron(name);
    WaveformPanel* waveform = window.waveform_panel();
    QSignalSpy changed(waveform, &WaveformPanel::watchedChanged);

    window.program_editor()->setPlainText("VELDOR broken(0,0) IS\nSEQ\n  SKIP\nENDDEF.\n");
    window.prompts().inform = [](const QString&) {};
    window.compile_action()->trigger();
    QVERIFY(!window.session().compiled());
    QCOMPARE(waveform->watchedNames(), (QStringList{sum, "Mn0Out", i}));

    // running_sum has an i and a Mn0Out, but no sum.
    QVERIFY(window.LoadStartFile(Example("running_sum.net")));
    window.compile_action()->trigger();
    QVERIFY(window.session().compiled());
    QCOMPARE(waveform->watchedNames(), (QStringList{"Mn0Out", i}));
    QCOMPARE(changed.count(), 1);
    const QString said = "Not in the net, no longer watched: " + sum;
    QCOMPARE(window.help_panel()->text(), said);
    auto* status = waveform->findChild<QLabel*>("WaveformStatus");
    QVERIFY2(status->text().endsWith(said), qPrintable(status->text()));
    QCOMPARE(RunToEnd(window), veldor::RunResult::kEndNeuronFired);
    QVERIFY(waveform->recording().size() > 0);
    QVERIFY(TraceOf(waveform->recording(), i)->index > 0);
  }

  // With the dock open, the Executor's fields keep the sizes they need, in
  // the window's default size and in one on a 1024x768 screen; the dock
  // can be made half as tall as the window, the fields still whole (the
  // controls beside the list scroll instead).
  void TheDockLeavesTheExecutorsFieldsWhole_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("920x640") << QSize(920, 640);
    QTest::newRow("1024x748") << QSize(1024, 748);
    QTest::newRow("1024x768") << QSize(1024, 768);
  }
  void TheDockLeavesTheExecutorsFieldsWhole() {
    QFETCH(QSize, size);
    MainWindow window(WindowStart::kDefaults);
    window.resize(size);
    window.show();
    QVERIFY(window.LoadStartFile(Example("sum_to_n.net")));
    window.compile_action()->trigger();
    window.tabs()->setCurrentIndex(1);
    window.watchNeuron("Mn0Out");
    QVERIFY(window.waveform_dock()->isVisible());
    QWidget* executor = window.tabs()->widget(1);
    const auto fieldsWhole = [&] {
      QApplication::processEvents();
      QList<QWidget*> fields;
      // The edits inside spin and combo boxes are laid out by their boxes.
      for (QLineEdit* edit : executor->findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(edit->parent()) &&
            !qobject_cast<QComboBox*>(edit->parent()))
          fields << edit;
      for (QAbstractSpinBox* box : executor->findChildren<QAbstractSpinBox*>()) fields << box;
      for (QCheckBox* box : executor->findChildren<QCheckBox*>()) fields << box;
      for (QComboBox* box : executor->findChildren<QComboBox*>()) fields << box;
      QVERIFY(fields.size() >= 12);
      for (QWidget* field : fields) {
        const QSize least = field->minimumSizeHint();
        const QString what = field->objectName() + QString(" %1x%2 < %3x%4")
                                                       .arg(field->width())
                                                       .arg(field->height())
                                                       .arg(least.width())
                                                       .arg(least.height());
        QVERIFY2(field->width() >= least.width() && field->height() >= least.height(),
                 qPrintable(what));
      }
    };
    fieldsWhole();
    const int half = window.height() / 2;
    window.resizeDocks({window.waveform_dock()}, {half}, Qt::Vertical);
    fieldsWhole();
    QVERIFY2(window.waveform_dock()->height() >= half - 8,
             qPrintable(QString::number(window.waveform_dock()->height())));
  }

  // Sixty watched neurons, raw and decoded: every row has room for its name
  // and its value, the rows stack below a ruler that stays put, each can be
  // brought into view, by showTrace or by the wheel over the names, and the
  // rows in view stay when others change height: the variable spare, never
  // assigned, holds the code 0, a digital trace raw and a line decoded.
  void ScrollsThroughManyTraces() {
    MainWindow window(WindowStart::kDefaults);
    window.resize(1000, 800);
    window.show();
    QVERIFY(window.LoadStartFile(Example("running_sum.net")));
    QString program = window.program_editor()->toPlainText();
    program.replace("VAR\n", "VAR\n  spare : INTEGER;\n");
    window.program_editor()->setPlainText(program);
    window.compile_action()->trigger();
    QVERIFY(window.session().net().NeuronExists("VARIMn0:spare"));
    window.tabs()->setCurrentIndex(1);
    const veldor::Net& net = window.session().net();
    QVERIFY(net.neuron_count() >= 60);
    for (int i = 1; i <= 60; ++i) window.watchNeuron(QString::fromStdString(net.NeuronAt(i).name));
    QCOMPARE(RunToEnd(window), veldor::RunResult::kEndNeuronFired);

    WaveformPanel* waveform = window.waveform_panel();
    auto* rows = waveform->findChild<QScrollArea*>("WaveformRows");
    auto* view = waveform->findChild<QWidget*>("WaveformView");
    auto* ruler = waveform->findChild<QWidget*>("WaveformRuler");
    QVERIFY(rows && view && ruler);
    QVERIFY(ruler->isVisible() && !rows->isAncestorOf(ruler));
    const QStringList names = waveform->watchedNames();
    QCOMPARE(names.size(), 60);
    const int label = 2 * view->fontMetrics().height();
    const auto binary = std::count_if(waveform->recording().traces().begin(),
                                      waveform->recording().traces().end(),
                                      [](const WaveformRecording::Trace& t) { return t.binary; });
    QVERIFY(binary > 0 && binary < 60);

    for (const bool decoded : {false, true}) {
      waveform->setDecoded(decoded);
      int top = 0;
      for (const QString& name : names) {
        const QRect row = waveform->traceRect(name);
        QVERIFY2(row.height() >= label, qPrintable(name));
        QCOMPARE(row.top(), top);
        top = row.bottom() + 1;
      }
      QVERIFY(view->height() >= top);
      QVERIFY(rows->viewport()->height() < top);
      for (const QString& name : {names.last(), names.first(), names[37]}) {
        waveform->showTrace(name);
        const QRect shown(view->mapFrom(rows->viewport(), QPoint(0, 0)), rows->viewport()->size());
        QVERIFY2(shown.contains(waveform->traceRect(name)), qPrintable(name));
      }
    }

    // Rows above that change height leave the row at the top in its place.
    QScrollBar* vertical = rows->verticalScrollBar();
    waveform->setDecoded(false);
    const int raw_top = waveform->traceRect(names[30]).top();
    vertical->setValue(raw_top);
    waveform->setDecoded(true);
    QVERIFY(waveform->traceRect(names[30]).top() != raw_top);
    QCOMPARE(vertical->value(), waveform->traceRect(names[30]).top());

    // The wheel over the names scrolls the rows and leaves the zoom.
    vertical->setValue(0);
    const double span = waveform->viewSpan();
    const QPointF at(20, 20);
    QWheelEvent down(at, view->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &down);
    QVERIFY(vertical->value() > 0);
    QCOMPARE(waveform->viewSpan(), span);
  }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because a class with Q_OBJECT defined in a .cc file must be visible to it.
QTEST_MAIN(WaveformPanelTest)
#include "waveform_panel_test.moc"
