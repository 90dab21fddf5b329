// The Input Channels window through its real widgets, headless: what Add
// takes and what it silently refuses, Edit and Delete, the column sorts,
// and scheduled values that runs feed into a compiled program's channels.
#include <QtTest>

#include <cmath>
#include <cstdint>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "workbench/gui_test_support.h"
#include "engine/codes.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "session/session.h"
#include "workbench/input_channels_window.h"
#include "workbench/input_queues_box.h"
#include "workbench/main_window.h"
#include "workbench/neuron_list_panel.h"

Q_DECLARE_METATYPE(veldor::RunResult)

namespace {

// Receives a number on each of its two input channels.
const char* const kReceiveProgram =
    "VELDOR r(2,0) IS\n"
    "VAR\n"
    "  n, m : INTEGER;\n"
    "SEQ\n"
    "  RECEIVE n FROM IN1;\n"
    "  RECEIVE m FROM IN2;\n"
    "ENDSEQ;\n"
    "ENDDEF.\n"
    "\n"
    "\n";

// Waits for a real on IN1 and an integer on IN2, then ends; with nothing
// on IN1 it waits for ever.
const char* const kTypedReceiveProgram =
    "VELDOR t(2,0) IS\n"
    "VAR\n"
    "  x : REAL;\n"
    "  m : INTEGER;\n"
    "SEQ\n"
    "  RECEIVE x FROM IN1;\n"
    "  RECEIVE m FROM IN2;\n"
    "ENDSEQ;\n"
    "ENDDEF.\n"
    "\n"
    "\n";

// Gives the session the input channels named in the program's header, which the channel chooser is
// then filled from. The test fails here if the compiler does not accept the program.
void compile(veldor::Session& session, const char* program) {
  veldor::CollectingSink sink;
  QVERIFY(session.Compile(veldor::SplitLines(program), sink).accepted);
}

// Fills the fields and presses Add; |channel| is the chooser's index.
void addEntry(veldor::InputChannelsWindow& window, int channel, const QString& start,
              const QString& cycle, const QString& value) {
  // An index of -1 clears the choice, which is how a test presses Add without a channel.
  veldor::ChildNamed<QComboBox>(window, "UkComboBox")->setCurrentIndex(channel);
  for (const auto& [name, text] : {std::pair{"UkStartEdit", start}, std::pair{"UkCycleEdit", cycle},
                                   std::pair{"UkValueEdit", value}}) {
    auto* edit = veldor::ChildNamed<QLineEdit>(window, name);
    // The window leaves the fields filled after Add and Edit, and keyClicks() types at the cursor,
    // so old text would mix with the new.
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  QTest::mouseClick(veldor::ChildNamed<QPushButton>(window, "Button1"), Qt::LeftButton);
}

// The labels the chooser offers.
QStringList choices(QComboBox* box) {
  QStringList labels;
  for (int i = 0; i < box->count(); ++i) labels << box->itemText(i);
  return labels;
}

// Reads the table through the view's model with the default display role, so the tests compare the
// texts a user sees and not the session's own entries.
QList<QStringList> rows(veldor::InputChannelsWindow& window) {
  QAbstractItemModel* model = veldor::ChildNamed<QTableView>(window, "IOList")->model();
  QList<QStringList> all;
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList texts;
    for (int col = 0; col < model->columnCount(); ++col)
      texts << model->index(row, col).data().toString();
    all << texts;
  }
  return all;
}

// Runs the main window's sliced Execute to its end.
veldor::RunResult RunToEnd(veldor::MainWindow& main) {
  QSignalSpy ended(&main, &veldor::MainWindow::runEnded);
  main.execute_action()->trigger();
  if (!main.running() || !ended.wait(20000)) return veldor::RunResult::kPaused;
  return ended.first().first().value<veldor::RunResult>();
}

// Clicks the middle of the row's first cell; the view selects whole rows, so any column would do.
// The click goes to the viewport, which receives an item view's mouse events, and the window must
// be shown first so that the cell has a place on screen.
void selectRow(veldor::InputChannelsWindow& window, int row) {
  auto* view = veldor::ChildNamed<QTableView>(window, "IOList");
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(row, 0)).center());
}

// Aims at the middle of the section because a press near its border can start a resize instead of
// a click. A section that begins at 30 and is 100 wide is clicked at x = 80.
void clickHeader(veldor::InputChannelsWindow& window, int section) {
  QHeaderView* header = veldor::ChildNamed<QTableView>(window, "IOList")->horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                           header->height() / 2));
}

}  // namespace

class InputChannelsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { qRegisterMetaType<veldor::RunResult>(); }

  // Each refused row has one bad field and is otherwise good, so a failure points to the check of
  // that field. The values in a row must follow the order of the addColumn() calls.
  void AddTakesWholeNumbersAndANumber_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("cycle");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("added");
    // Index 1 is the second channel, so the expected label is "U2"; the value must come back as
    // typed, with its comma.
    QTest::newRow("all good") << 1 << "3" << "0" << "0,5" << true;
    // A cycle need only be a whole number; a negative one is taken too.
    QTest::newRow("negative cycle") << 0 << "1" << "-2" << "7" << true;
    // Here the window itself returns early; the refusals below come from the session's AddEntry().
    QTest::newRow("no channel chosen") << -1 << "3" << "0" << "1" << false;
    QTest::newRow("start not a number") << 0 << "x" << "0" << "1" << false;
    QTest::newRow("cycle not whole") << 0 << "1" << "1,5" << "1" << false;
    QTest::newRow("value not a number") << 0 << "1" << "0" << "abc" << false;
    // The test sets the comma as separator, so a point does not make a number.
    QTest::newRow("value with the other separator") << 0 << "1" << "0" << "0.5" << false;
    QTest::newRow("empty start") << 0 << "" << "0" << "1" << false;
  }

  void AddTakesWholeNumbersAndANumber() {
    QFETCH(int, channel);
    QFETCH(QString, start);
    QFETCH(QString, cycle);
    QFETCH(QString, value);
    QFETCH(bool, added);
    veldor::Session session;
    session.settings().decimal_separator = ',';
    compile(session, kReceiveProgram);
    veldor::InputChannelsWindow window(session);
    window.updateChannelChoices();
    window.show();

    addEntry(window, channel, start, cycle, value);
    // A refused entry must leave the table empty. An accepted one must be its only row, with the
    // texts unchanged and the label made from the chooser's index plus one.
    const QList<QStringList> expected =
        added ? QList<QStringList>{{QString("U%1").arg(channel + 1), start, cycle, value}}
              : QList<QStringList>{};
    QCOMPARE(rows(window), expected);
  }

  // The window is not shown here, since texts and hints can be read from the widgets without any
  // clicks.
  void TheWindowHasItsCaptionsAndHints() {
    veldor::Session session;
    compile(session, kReceiveProgram);
    veldor::InputChannelsWindow window(session);
    window.updateChannelChoices();
    QCOMPARE(window.windowTitle(), QString("Input Channels"));
    auto* channels = veldor::ChildNamed<QComboBox>(window, "UkComboBox");
    // The header r(2,0) declares two input channels, so index 1 is the last choice, "U2".
    QCOMPARE(channels->count(), 2);
    QCOMPARE(channels->itemText(1), QString("U2"));
    QCOMPARE(channels->toolTip(), QString("which channel?"));
    QCOMPARE(veldor::ChildNamed<QLineEdit>(window, "UkStartEdit")->toolTip(), QString("start time"));
    QCOMPARE(veldor::ChildNamed<QLineEdit>(window, "UkCycleEdit")->toolTip(), QString("cycle time"));
    QCOMPARE(veldor::ChildNamed<QLineEdit>(window, "UkValueEdit")->toolTip(), QString("what input value?"));
    QAbstractItemModel* model = veldor::ChildNamed<QTableView>(window, "IOList")->model();
    QStringList captions;
    for (int col = 0; col < model->columnCount(); ++col)
      captions << model->headerData(col, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"Uk", "Start", "Cycle", "Value"}));
  }

  void EditMovesTheEntryBackAndDeleteRemovesIt() {
    veldor::Session session;
    compile(session, kReceiveProgram);
    veldor::InputChannelsWindow window(session);
    window.updateChannelChoices();
    window.show();
    addEntry(window, 0, "1", "0", "5");
    addEntry(window, 1, "2", "3", "0.25");

    // Without a selection both buttons do nothing.
    QTest::mouseClick(veldor::ChildNamed<QPushButton>(window, "Button2"), Qt::LeftButton);
    QTest::mouseClick(veldor::ChildNamed<QPushButton>(window, "Button3"), Qt::LeftButton);
    QCOMPARE(rows(window).size(), 2);

    // Row 1 is the U2 entry, the second one added.
    selectRow(window, 1);
    QTest::mouseClick(veldor::ChildNamed<QPushButton>(window, "Button3"), Qt::LeftButton);
    // The entry has left the table before Add is pressed: Edit moves it and does not copy it.
    QCOMPARE(rows(window), (QList<QStringList>{{"U1", "1", "0", "5"}}));
    QCOMPARE(veldor::ChildNamed<QComboBox>(window, "UkComboBox")->currentText(), QString("U2"));
    QCOMPARE(veldor::ChildNamed<QLineEdit>(window, "UkStartEdit")->text(), QString("2"));
    QCOMPARE(veldor::ChildNamed<QLineEdit>(window, "UkCycleEdit")->text(), QString("3"));
    QCOMPARE(veldor::ChildNamed<QLineEdit>(window, "UkValueEdit")->text(), QString("0.25"));
    // Adding the untouched fields restores the entry. It goes to the end of the schedule, which
    // here is its old place, row 1.
    QTest::mouseClick(veldor::ChildNamed<QPushButton>(window, "Button1"), Qt::LeftButton);
    QCOMPARE(rows(window).size(), 2);
    QCOMPARE(rows(window)[1], (QStringList{"U2", "2", "3", "0.25"}));

    // A new selection is needed because the model reset after Add dropped the earlier one.
    selectRow(window, 0);
    QTest::mouseClick(veldor::ChildNamed<QPushButton>(window, "Button2"), Qt::LeftButton);
    QCOMPARE(rows(window), (QList<QStringList>{{"U2", "2", "3", "0.25"}}));
    // Checks the session as well, so that a row missing only from the view would not pass.
    QCOMPARE(session.input_channels().schedule().size(), std::size_t{1});
  }

  void HeadersSortLabelsAsTextsAndTheRestAsNumbers() {
    veldor::Session session;
    veldor::CollectingSink sink;
    // Twelve channels are needed to have a "U12", whose place differs between text order and
    // number order.
    QVERIFY(session.Compile(veldor::SplitLines("VELDOR w(12,0) IS\nSKIP;\nENDDEF.\n\n\n"), sink)
                .accepted);
    veldor::InputChannelsWindow window(session);
    window.updateChannelChoices();
    window.show();
    addEntry(window, 1, "10", "0", "2.5");
    addEntry(window, 11, "9", "4", "-1");
    addEntry(window, 0, "10", "1", "10");

    // As texts, "U12" comes before "U2"; by channel number it would come last.
    clickHeader(window, 0);
    QCOMPARE(rows(window), (QList<QStringList>{{"U1", "10", "1", "10"},
                                               {"U12", "9", "4", "-1"},
                                               {"U2", "10", "0", "2.5"}}));
    // As numbers, 9 comes before 10; as texts, "10" would come first. The two entries that start
    // at 10 are expected in the order the label sort left them, U1 before U2.
    clickHeader(window, 1);
    QCOMPARE(rows(window), (QList<QStringList>{{"U12", "9", "4", "-1"},
                                               {"U1", "10", "1", "10"},
                                               {"U2", "10", "0", "2.5"}}));
    // The values sort as -1, 2.5, 10. As texts, "10" would stand before "2.5".
    clickHeader(window, 3);
    QCOMPARE(rows(window), (QList<QStringList>{{"U12", "9", "4", "-1"},
                                               {"U2", "10", "0", "2.5"},
                                               {"U1", "10", "1", "10"}}));
    // Later entries are appended until the next click.
    addEntry(window, 2, "1", "0", "0");
    // Sorted by value, 0 would belong between -1 and 2.5, so its place at the end shows that the
    // last sort is not applied again.
    QCOMPARE(rows(window).last(), (QStringList{"U3", "1", "0", "0"}));
  }

  // Values scheduled in the window are queued when a run reaches their
  // iteration, shown by the Input Queues box and fed into the channels.
  void ScheduledValuesAreQueuedShownAndFed() {
    veldor::Session session;
    compile(session, kReceiveProgram);
    veldor::InputChannelsWindow window(session);
    veldor::InputQueuesBox queues(session);
    veldor::NeuronListPanel panel(session);
    // The box only emits the text; this connection brings it to the panel's memo, where the test
    // reads it.
    connect(&queues, &veldor::InputQueuesBox::queueShown, &panel,
            &veldor::NeuronListPanel::showInEquationMemo);
    window.updateChannelChoices();
    queues.refresh();
    window.show();
    queues.show();
    // The program's variables are integers, and these values are their coded form: DecodeInt()
    // gives 3 for the first and 4 for the second, as checked at the end.
    addEntry(window, 0, "1", "0", "0.5000000000003");
    addEntry(window, 1, "4", "0", "0.5000000000004");
    addEntry(window, 0, "1", "0", "0.5000000000009");
    QCOMPARE(session.input_channels().schedule().size(), std::size_t{3});

    auto* memo = veldor::ChildNamed<QPlainTextEdit>(panel, "EquationMemo");
    QComboBox* box = queues.comboBox();
    box->setFocus();
    QCOMPARE(session.Step(), veldor::RunResult::kPaused);  // prepares iteration 1
    // Home picks the first item, U1. Both of its entries start at iteration 1, so both wait in the
    // queue, in the order they were added.
    QTest::keyClick(box, Qt::Key_Home);
    QCOMPARE(memo->toPlainText(), QString("Input Queue has the following inputs to process:\n"
                                          "<0.5000000000003;0.5000000000009>"));
    QCOMPARE(box->currentIndex(), -1);
    // End picks the last item, U2. Its entry starts at iteration 4, so nothing is queued for it
    // yet.
    QTest::keyClick(box, Qt::Key_End);
    QCOMPARE(memo->toPlainText(),
             QString("Input Queue has the following inputs to process:\n<empty queue>"));

    QCOMPARE(session.Continue(), veldor::RunResult::kEndNeuronFired);
    // The fallback of -1 makes a value that cannot be decoded fail the comparison.
    QCOMPARE(veldor::DecodeInt(session.net().GetValue("VARIMn0:n")).value_or(-1), std::int64_t{3});
    QCOMPARE(veldor::DecodeInt(session.net().GetValue("VARIMn0:m")).value_or(-1), std::int64_t{4});
    // The second value for channel 1 entered it, but nothing received it.
    QTest::keyClick(box, Qt::Key_Home);
    QCOMPARE(memo->toPlainText(),
             QString("Input Queue has the following inputs to process:\n<empty queue>"));
    QCOMPARE(static_cast<double>(session.net().GetValue("VARCMn0:IN1Flg")), 0.0);
  }

  // Whatever compiled while the window was hidden, showing it offers the
  // channels of the header compiled last.
  void ShowingTheWindowOffersTheChannelsCompiledLast() {
    veldor::Session session;
    veldor::InputChannelsWindow window(session);
    auto* chooser = veldor::ChildNamed<QComboBox>(window, "UkComboBox");
    QCOMPARE(chooser->count(), 0);
    compile(session, kReceiveProgram);
    window.show();
    QCOMPARE(choices(chooser), (QStringList{"U1", "U2"}));
    QCOMPARE(chooser->currentText(), QString("U1"));  // Add works at once
    addEntry(window, 1, "1", "0", "bool:TRUE");
    QCOMPARE(rows(window), (QList<QStringList>{{"U2", "1", "0", "bool:TRUE"}}));
  }

  // The whole road through the main window: Compile offers the program's
  // channels in the window (made long before) and in the Input Queues box,
  // typed values are scheduled through the window's widgets, and Execute
  // feeds them so that the program receives what was typed.
  void TypedValuesScheduledInTheWindowReachTheProgram() {
    veldor::MainWindow main(veldor::WindowStart::kDefaults);
    main.prompts().confirm = [](const QString&) { return true; };
    main.prompts().inform = [](const QString& text) { QFAIL(qPrintable(text)); };
    veldor::InputChannelsWindow& window = *main.input_channels_window();
    auto* chooser = veldor::ChildNamed<QComboBox>(window, "UkComboBox");
    QComboBox* queues = main.input_queues()->comboBox();
    QCOMPARE(chooser->count(), 0);

    main.program_editor()->setPlainText(kTypedReceiveProgram);
    main.compile_action()->trigger();
    QVERIFY(main.session().compiled());
    QCOMPARE(choices(chooser), (QStringList{"U1", "U2"}));
    QCOMPARE(choices(queues), (QStringList{"U1", "U2"}));

    main.input_action()->trigger();
    QVERIFY(window.isVisible());
    const QChar separator = main.session().settings().decimal_separator;
    addEntry(window, 1, "1", "0", "int:-21");
    addEntry(window, 0, "3", "0", QString("Real:2%125").arg(separator));
    addEntry(window, 1, "1", "0", "int:4.5");  // refused, silently
    QCOMPARE(rows(window), (QList<QStringList>{{"U2", "1", "0", "int:-21"},
                                               {"U1", "3", "0", QString("Real:2%125").arg(separator)}}));

    // The first Step queues what is due at iteration 1, as typed, and the
    // Input Queues box shows it in the Selected Equation memo.
    main.step_action()->trigger();
    queues->setFocus();
    QTest::keyClick(queues, Qt::Key_End);
    QCOMPARE(veldor::ChildNamed<QPlainTextEdit>(*main.neuron_list_panel(), "EquationMemo")
                 ->toPlainText(),
             QString("Input Queue has the following inputs to process:\n<int:-21>"));

    QCOMPARE(RunToEnd(main), veldor::RunResult::kEndNeuronFired);
    const veldor::Net& net = main.session().net();
    QCOMPARE(veldor::DecodeInt(net.GetValue("VARIMn0:m")).value_or(0), std::int64_t{-21});
    QVERIFY(std::fabs(static_cast<double>(veldor::DecodeReal(net.GetValue("VARRMn0:x"))) - 2.5) <
            2e-6);

    // Reset keeps the channels of the header compiled last on offer, and a
    // compile with fewer channels offers fewer, also to a hidden window.
    main.reset_action()->trigger();
    QCOMPARE(choices(chooser), (QStringList{"U1", "U2"}));
    main.input_action()->trigger();
    QVERIFY(!window.isVisible());
    main.program_editor()->setPlainText("VELDOR one(1,0) IS\nSKIP;\nENDDEF.\n\n\n");
    main.compile_action()->trigger();
    QCOMPARE(choices(chooser), QStringList{"U1"});
    QCOMPARE(choices(queues), QStringList{"U1"});
  }
};

QTEST_MAIN(InputChannelsWindowTest)
#include "input_channels_window_test.moc"
