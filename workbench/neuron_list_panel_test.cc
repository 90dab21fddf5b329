// The neuron list panel through its real widgets, headless: the filters,
// the header sorts, a clicked neuron's links and equation, a value typed in
// by hand and the break neuron of the "Stop if" test.
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "workbench/gui_test_support.h"
#include "engine/equations.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "session/session.h"
#include "workbench/neuron_list_panel.h"

namespace {

// Drives the panel as a user would: widgets are looked up by object name, get mouse and key
// events, and the results are read back from the table model, the captions and the session. A test
// makes its own Session first and the panel after it, since the panel keeps a reference to the
// session and must be destroyed before it. The net comes either from addNeurons or from compiling
// this program, whose two SKIP statements give the SKIP1 and SKIP2 neurons that the tests click by
// name. After the net changes, refresh() has to run before the list is read.
const char* const kSequenceProgram =
    "VELDOR p(0,0) IS\n"
    "SEQ\n"
    "  SKIP;\n"
    "  SKIP;\n"
    "ENDSEQ;\n"
    "ENDDEF.\n"
    "\n"
    "\n";

// One value of each kind the Decoded column reads, set by the time the
// program ends: the channel link keeps the 7 sent into it, nobody takes it.
const char* const kKindsProgram =
    "VELDOR kinds(0,0) IS\n"
    "CONST k = 7;\n"
    "VAR\n"
    "  n : INTEGER;\n"
    "  r : REAL;\n"
    "  b : BOOLEAN;\n"
    "  a : ARRAY [2] OF INTEGER;\n"
    "  link : CHANNEL;\n"
    "SEQ\n"
    "  n := -12;\n"
    "  r := 2.5;\n"
    "  b := TRUE;\n"
    "  a[2] := 9;\n"
    "  SEND k TO link;\n"
    "ENDSEQ;\n"
    "ENDDEF.\n";

QTableView* listOf(veldor::NeuronListPanel& panel) {
  return veldor::ChildNamed<QTableView>(panel, "ListNeurons");
}

// Reads the cells' display text from the top row down, so comparing the result checks the row
// order as well as the contents. Column 0 holds the names, column 1 the values.
QStringList column(veldor::NeuronListPanel& panel, int col) {
  QAbstractItemModel* model = listOf(panel)->model();
  QStringList texts;
  for (int row = 0; row < model->rowCount(); ++row)
    texts << model->index(row, col).data().toString();
  return texts;
}

// Gives -1 for a name the list does not show; the model then returns an invalid index for that
// row.
int rowOf(veldor::NeuronListPanel& panel, const QString& name) {
  return static_cast<int>(column(panel, 0).indexOf(name));
}

void clickNeuron(veldor::NeuronListPanel& panel, const QString& name) {
  QTableView* view = listOf(panel);
  const QModelIndex index = view->model()->index(rowOf(panel, name), 0);
  // A failed QVERIFY leaves only this helper: the failure is recorded, but the calling test goes
  // on with its next line.
  QVERIFY(index.isValid());
  // visualRect is in viewport coordinates, so the row has to be scrolled into view before its
  // centre is a point that can be clicked.
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void doubleClickNeuron(veldor::NeuronListPanel& panel, const QString& name) {
  QTableView* view = listOf(panel);
  // Aims at the value cell, where clickNeuron aims at the name cell.
  const QModelIndex index = view->model()->index(rowOf(panel, name), 1);
  view->scrollTo(index);
  // A double-click arrives after the press and release of its first click.
  const QPoint at = view->visualRect(index).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void clickHeader(veldor::NeuronListPanel& panel, int section) {
  QHeaderView* header = listOf(panel)->horizontalHeader();
  // The middle of the section keeps the click off the section borders, where a press would start a
  // resize. A section at 100 that is 60 wide is clicked at 130.
  const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Names and values of a net built by hand for the filter table.
void addNeurons(veldor::Session& session) {
  // The order here is the net order that the tests expect. Three neurons are zero and five are
  // not. Init2 contains "In" without ending in it, and VARIMn0:x contains none of In, Out, Resl or
  // Reset, so no IO box picks it.
  const std::pair<const char*, double> neurons[] = {
      {"SEQ1In", 1},     {"SEQ1Out", 0},   {"SKIP1In", 0.5},  {"SKIP1Out", 0},
      {"Init2", 0.25},   {"IF1Resl", 0},   {"SEQ1Reset", 1},  {"VARIMn0:x", 0.75},
  };
  for (const auto& [name, value] : neurons) {
    session.net().AddNeuron(name, 0);
    session.net().SetValue(name, value);
  }
}

}  // namespace

class NeuronListPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // The rules that decide which neurons the list shows, one case a row:
  // the three filter texts with their negate boxes ("!" before a text
  // checks its box), the IO Neurons boxes (I, O, R, S for Input, Output,
  // Result, Reset), "Show non zero values", and the names shown.
  void FiltersDecideWhichNeuronsAreShown_data() {
    // The names and types must agree with the QFETCH lines of the test function, and the << values
    // of a row follow the order of these calls.
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<bool>("nonZero");
    QTest::addColumn<QStringList>("shown");
    const QStringList all = {"SEQ1In",  "SEQ1Out",   "SKIP1In",   "SKIP1Out",
                             "Init2",   "IF1Resl",   "SEQ1Reset", "VARIMn0:x"};
    QTest::newRow("nothing set shows all") << QStringList{"", "", ""} << "" << false << all;
    // A negate box counts only with other filters set; next to empty texts it hides nothing.
    QTest::newRow("a negate box alone changes nothing")
        << QStringList{"!", "", "!"} << "" << false << all;
    QTest::newRow("one filter") << QStringList{"SKIP", "", ""} << "" << false
                                << QStringList{"SKIP1In", "SKIP1Out"};
    QTest::newRow("filters are case-sensitive")
        << QStringList{"skip", "", ""} << "" << false << QStringList{};
    // The three SEQ neurons drop out and the other five stay, because with a negate box checked a
    // name that matches no filter is shown.
    QTest::newRow("a negated filter shows the others")
        << QStringList{"!SEQ", "", ""} << "" << false
        << QStringList{"SKIP1In", "SKIP1Out", "Init2", "IF1Resl", "VARIMn0:x"};
    // SEQ1Out matches "SEQ" first and stays, although the second filter would hide it. SKIP1Out
    // gets past the first filter and is hidden by "!Out". SKIP1In matches neither and is shown
    // because a negate box is checked.
    QTest::newRow("the first matching filter decides")
        << QStringList{"SEQ", "!Out", ""} << "" << false
        << QStringList{"SEQ1In", "SEQ1Out", "SKIP1In", "Init2", "IF1Resl", "SEQ1Reset",
                       "VARIMn0:x"};
    QTest::newRow("no match and no negate box hides")
        << QStringList{"", "", "Reset"} << "" << false << QStringList{"SEQ1Reset"};
    // The match is on "In" anywhere in the name, so Init2 is listed too.
    QTest::newRow("Input takes every name with In")
        << QStringList{"", "", ""} << "I" << false
        << QStringList{"SEQ1In", "SKIP1In", "Init2"};
    // The negate box belongs to an empty filter, yet it still turns "no match" from hidden to
    // shown; Input alone would leave three names.
    QTest::newRow("Input with a negate box shows all")
        << QStringList{"", "!", ""} << "I" << false << all;
    // Checked boxes add up: a name is shown if it matches one of them.
    QTest::newRow("Output, Result and Reset")
        << QStringList{"", "", ""} << "ORS" << false
        << QStringList{"SEQ1Out", "SKIP1Out", "IF1Resl", "SEQ1Reset"};
    // "!SEQ" hides SEQ1In, SEQ1Out and SEQ1Reset; Output brings back SEQ1Out, and the other two
    // stay hidden.
    QTest::newRow("an IO box brings back what a negated filter hid")
        << QStringList{"!SEQ", "", ""} << "O" << false
        << QStringList{"SEQ1Out", "SKIP1In", "SKIP1Out", "Init2", "IF1Resl", "VARIMn0:x"};
    QTest::newRow("non zero alone") << QStringList{"", "", ""} << "" << true
                                    << QStringList{"SEQ1In", "SKIP1In", "Init2", "SEQ1Reset",
                                                   "VARIMn0:x"};
    // "SEQ" and Output together pick the three SEQ neurons and SKIP1Out; the zero test then
    // removes SEQ1Out and SKIP1Out. It can only narrow the choice, never add to it.
    QTest::newRow("non zero after the filters")
        << QStringList{"SEQ", "", ""} << "O" << true
        << QStringList{"SEQ1In", "SEQ1Reset"};
  }

  // Qt Test calls this once for each row of the _data function, with a new session and panel every
  // time, so no checked box carries over to the next row.
  void FiltersDecideWhichNeuronsAreShown() {
    QFETCH(QStringList, filters);
    QFETCH(QString, boxes);
    QFETCH(bool, nonZero);
    QFETCH(QStringList, shown);
    veldor::Session session;
    addNeurons(session);
    veldor::NeuronListPanel panel(session);
    panel.show();

    for (int i = 0; i < 3; ++i) {
      const QString number = QString::number(i + 1);
      QString text = filters[i];
      const bool negated = text.startsWith('!');
      // The mark is only the table's notation and must not reach the edit. A lone "!" therefore
      // types nothing and just checks the box.
      if (negated) text.remove(0, 1);
      QTest::keyClicks(veldor::ChildNamed<QLineEdit>(panel, qPrintable("Filter" + number)), text);
      if (negated) veldor::ChildNamed<QCheckBox>(panel, qPrintable("CheckBoxFilter" + number))->click();
    }
    const std::pair<QChar, const char*> ioBoxes[] = {{'I', "InputNeuronBox"},
                                                      {'O', "OutNeuronBox"},
                                                      {'R', "ResultNeuronBox"},
                                                      {'S', "ResetNeuronBox"}};
    for (const auto& [letter, name] : ioBoxes)
      if (boxes.contains(letter)) veldor::ChildNamed<QCheckBox>(panel, name)->click();
    if (nonZero) veldor::ChildNamed<QCheckBox>(panel, "NonZeroBox")->click();
    // Needed for rows that only type text, as typing alone does not rebuild the list.
    panel.refresh();

    QCOMPARE(column(panel, 0), shown);
  }

  void TypingAFilterWaitsForTheNextRebuild() {
    veldor::Session session;
    addNeurons(session);
    veldor::NeuronListPanel panel(session);
    panel.refresh();
    QTest::keyClicks(veldor::ChildNamed<QLineEdit>(panel, "Filter1"), "SKIP");
    // All eight rows are still there, although the edit already says "SKIP".
    QCOMPARE(column(panel, 0).size(), 8);
    // The click rebuilds the list and so picks up the waiting text too: of SKIP1In (0.5) and
    // SKIP1Out (0) only the first is non-zero.
    veldor::ChildNamed<QCheckBox>(panel, "NonZeroBox")->click();
    QCOMPARE(column(panel, 0), (QStringList{"SKIP1In"}));
  }

  void ValuesAreWrittenShortOrWithFifteenDecimals() {
    veldor::Session session;
    addNeurons(session);
    session.net().SetValue("SEQ1Out", 25);
    session.net().SetValue("SKIP1Out", -0.123);
    veldor::NeuronListPanel panel(session);
    panel.refresh();
    // The number of digits does not decide the form: -0.123 stays short, while 0.25 and 25 are
    // written with fifteen decimals.
    QCOMPARE(column(panel, 1),
             (QStringList{"1", "25.000000000000000", "0.5", "-0.123", "0.250000000000000", "0",
                          "1", "0.750000000000000"}));
  }

  // Beside the raw value, the value as the program reads it: by the type
  // of the variable, constant, array element or channel the neuron holds;
  // nothing for the neurons of the circuitry, an array's access neurons
  // and a channel's flag among them.
  void TheDecodedColumnReadsEachNeuronByItsType() {
    veldor::Session session;
    veldor::CollectingSink sink;
    QVERIFY(session.Compile(veldor::SplitLines(kKindsProgram), sink).accepted);
    veldor::NeuronListPanel panel(session);
    panel.show();
    panel.refresh();
    const auto decoded = [&panel](const QString& name) {
      const int row = rowOf(panel, name);
      return row < 0 ? QString("(no row %1)").arg(name) : column(panel, 2)[row];
    };
    QCOMPARE(listOf(panel)->model()->headerData(2, Qt::Horizontal).toString(),
             QString("Decoded"));
    // Before the run every value is 0, for a real the code of -10^7.
    QCOMPARE(decoded("VARRMn0:r"), QString("-10000000"));

    QCOMPARE(session.Execute(), veldor::RunResult::kEndNeuronFired);
    panel.refresh();
    const std::pair<const char*, const char*> expected[] = {
        {"VARIMn0:n", "-12"},      {"VARRMn0:r", "2.5"},   {"VARBMn0:b", "TRUE"},
        {"CONI:k", "7"},           {"VARIMn0:a[2]", "9"},  {"VARCMn0:link", "7"},
        {"Mn0Out", ""},            {"SEQ1In", ""},         {"VARIMn0:aOut", ""},
        {"VARCMn0:linkFlg", ""},
    };
    for (const auto& [name, text] : expected) QCOMPARE(decoded(name), QString(text));
  }

  void HeadersSortByNameAndByValue() {
    veldor::Session session;
    addNeurons(session);
    veldor::NeuronListPanel panel(session);
    panel.show();
    panel.refresh();
    const QStringList netOrder = column(panel, 0);

    clickHeader(panel, 0);
    QStringList byName = netOrder;
    byName.sort();
    QCOMPARE(column(panel, 0), byName);
    panel.refresh();  // the name order holds through rebuilds
    QCOMPARE(column(panel, 0), byName);
    // A second click on the name header switches the sort off again and restores the net order.
    clickHeader(panel, 0);
    QCOMPARE(column(panel, 0), netOrder);

    clickHeader(panel, 1);
    // Largest value first: 1, 1, 0.75, 0.5, 0.25, then the zeros. Equal values keep their net
    // order, so SEQ1In comes before SEQ1Reset.
    QCOMPARE(column(panel, 0),
             (QStringList{"SEQ1In", "SEQ1Reset", "VARIMn0:x", "SKIP1In", "Init2", "SEQ1Out",
                          "SKIP1Out", "IF1Resl"}));
    panel.refresh();  // sorted by value once only
    QCOMPARE(column(panel, 0), netOrder);
  }

  void AClickedNeuronShowsItsLinksAndEquation() {
    veldor::Session session;
    veldor::CollectingSink sink;
    QVERIFY(session.Compile(veldor::SplitLines(kSequenceProgram), sink).accepted);
    veldor::NeuronListPanel panel(session);
    panel.show();
    panel.refresh();

    clickNeuron(panel, "SKIP1In");
    QCOMPARE(veldor::ChildNamed<QGroupBox>(panel, "InsertBox")->title(), QString("Insert in SKIP1In"));
    QCOMPARE(veldor::ChildNamed<QGroupBox>(panel, "BreakBox")->title(), QString("Stop if SKIP1In is"));
    QCOMPARE(veldor::ChildNamed<QGroupBox>(panel, "ToSynapseBox")->title(), QString("SKIP1In goes to"));
    QCOMPARE(session.break_neuron(), std::string("SKIP1In"));
    auto* goesTo = veldor::ChildNamed<QComboBox>(panel, "ToSynapComboBox");
    QCOMPARE(goesTo->count(), 1);
    QCOMPARE(goesTo->itemText(0), QString("SKIP1Out (1.00)"));
    auto* memo = veldor::ChildNamed<QPlainTextEdit>(panel, "EquationMemo");
    // The expected text comes from EquationOf with the session's own number format, so the test
    // does not depend on how numbers are written. The check after it pins the left-hand side
    // literally.
    QCOMPARE(memo->toPlainText(),
             QString::fromStdString(
                 veldor::EquationOf(session.net(), "SKIP1In", session.number_format())));
    QVERIFY(memo->toPlainText().startsWith("SKIP1In(i+1) = sigma("));

    // Choosing the entry follows the link; the break neuron stays.
    goesTo->setFocus();
    // With a single entry, Down changes something only while no entry is current, so the panel
    // must not preselect one when it fills the box.
    QTest::keyClick(goesTo, Qt::Key_Down);
    QCOMPARE(veldor::ChildNamed<QGroupBox>(panel, "ToSynapseBox")->title(), QString("SKIP1Out goes to"));
    QCOMPARE(veldor::ChildNamed<QGroupBox>(panel, "BreakBox")->title(), QString("Stop if SKIP1In is"));
    QCOMPARE(session.break_neuron(), std::string("SKIP1In"));
    QCOMPARE(memo->toPlainText(),
             QString::fromStdString(
                 veldor::EquationOf(session.net(), "SKIP1Out", session.number_format())));

    // Double-clicking a reference in the equation shows that neuron.
    const QString equation = memo->toPlainText();
    // "(i)" finds the reference on the right-hand side, not the "(i+1)" of the neuron being
    // defined. Adding 2 lands inside the name; if nothing is found, -1 + 2 = 1 and the next check
    // fails.
    const int at = static_cast<int>(equation.indexOf("SKIP1In(i)")) + 2;
    QVERIFY(at > 2);
    // This separate cursor only turns the text position into viewport pixels; the memo's own
    // cursor does not move.
    QTextCursor cursor(memo->document());
    cursor.setPosition(at);
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, memo->cursorRect(cursor).center());
    QCOMPARE(veldor::ChildNamed<QGroupBox>(panel, "ToSynapseBox")->title(), QString("SKIP1In goes to"));
    QVERIFY(memo->toPlainText().startsWith("SKIP1In(i+1) = sigma("));
  }

  void ANameNoNeuronHasShowsNothing() {
    veldor::Session session;
    veldor::NeuronListPanel panel(session);
    // The net is empty here, so the lookup is bound to fail.
    panel.showNeuron("Nobody");
    QCOMPARE(veldor::ChildNamed<QComboBox>(panel, "ToSynapComboBox")->count(), 0);
    QCOMPARE(veldor::ChildNamed<QPlainTextEdit>(panel, "EquationMemo")->toPlainText(), QString("N/A"));
  }

  void TheBangButtonPutsATypedValueIntoTheNeuron() {
    veldor::Session session;
    session.settings().decimal_separator = ',';
    addNeurons(session);
    veldor::NeuronListPanel panel(session);
    panel.show();
    panel.refresh();
    auto* edit = veldor::ChildNamed<QLineEdit>(panel, "InsertValueEdit");
    auto* bang = veldor::ChildNamed<QPushButton>(panel, "InsertValueButton");

    // Without a focused entry nothing happens.
    QTest::keyClicks(edit, "1,0");
    QTest::mouseClick(bang, Qt::LeftButton);
    QCOMPARE(static_cast<double>(session.net().GetValue("SEQ1Out")), 0.0);

    clickNeuron(panel, "SEQ1Out");
    QTest::mouseClick(bang, Qt::LeftButton);
    QCOMPARE(static_cast<double>(session.net().GetValue("SEQ1Out")), 1.0);
    QCOMPARE(column(panel, 1)[rowOf(panel, "SEQ1Out")], QString("1,0"));
    panel.refresh();
    QCOMPARE(column(panel, 1)[rowOf(panel, "SEQ1Out")], QString("1"));

    // The Decoded column reads the inserted value at once.
    clickNeuron(panel, "VARIMn0:x");
    edit->setText("0,5000000000003");
    QTest::mouseClick(bang, Qt::LeftButton);
    QCOMPARE(column(panel, 2)[rowOf(panel, "VARIMn0:x")], QString("3"));
  }

  void AValueThatIsNoNumberIsRefusedWithAMessage() {
    veldor::Session session;
    addNeurons(session);
    veldor::NeuronListPanel panel(session);
    panel.show();
    panel.refresh();
    clickNeuron(panel, "SEQ1Out");
    QTest::keyClicks(veldor::ChildNamed<QLineEdit>(panel, "InsertValueEdit"), "1,0");  // '.' is in use

    QString shown;
    // The message box runs its own event loop inside the mouseClick below, so the timer must be
    // set before it. It fires in that loop, notes the text and closes the box; otherwise the click
    // would not return. If no box is open, shown stays empty and the comparison fails.
    QTimer::singleShot(0, [&shown] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        box->accept();
      }
    });
    QTest::mouseClick(veldor::ChildNamed<QPushButton>(panel, "InsertValueButton"), Qt::LeftButton);
    QCOMPARE(shown, QString("Not a Valid Number"));
    // Neither the net nor the row may have taken the refused text.
    QCOMPARE(static_cast<double>(session.net().GetValue("SEQ1Out")), 0.0);
    QCOMPARE(column(panel, 1)[rowOf(panel, "SEQ1Out")], QString("0"));
  }

  void TheClickedNeuronAndTheStopIfValueBreakARun() {
    veldor::Session session;
    veldor::CollectingSink sink;
    QVERIFY(session.Compile(veldor::SplitLines(kSequenceProgram), sink).accepted);
    veldor::NeuronListPanel panel(session);
    panel.show();
    panel.refresh();

    clickNeuron(panel, "SKIP2In");
    auto* breakEdit = veldor::ChildNamed<QLineEdit>(panel, "BreakEdit");
    QTest::keyClicks(breakEdit, "1");
    QCOMPARE(session.break_neuron(), std::string("SKIP2In"));
    QVERIFY(session.stop_value().has_value());
    QCOMPARE(static_cast<double>(*session.stop_value()), 1.0);

    // The run ends as soon as SKIP2In has the value 1. The session does not count as stopped then,
    // which lets Continue pick the run up further down.
    QCOMPARE(session.Execute(), veldor::RunResult::kBreak);
    QCOMPARE(static_cast<double>(session.net().GetValue("SKIP2In")), 1.0);
    QVERIFY(!session.stopped());

    // A double-click copies the value into both edits; an empty field
    // switches the test off.
    panel.refresh();
    doubleClickNeuron(panel, "SKIP2In");
    QCOMPARE(breakEdit->text(), QString("1"));
    QCOMPARE(veldor::ChildNamed<QLineEdit>(panel, "InsertValueEdit")->text(), QString("1"));
    breakEdit->clear();
    QVERIFY(!session.stop_value().has_value());
    // An unreadable text and an empty field both leave the stop value off; only stopValueInvalid()
    // tells them apart.
    QTest::keyClicks(breakEdit, "x");
    QVERIFY(panel.stopValueInvalid());
    QVERIFY(!session.stop_value().has_value());
    // With no stop value the break test no longer applies, and the run goes through to the end
    // neuron.
    QCOMPARE(session.Continue(), veldor::RunResult::kEndNeuronFired);

    panel.resetCaptions();
    QCOMPARE(veldor::ChildNamed<QGroupBox>(panel, "InsertBox")->title(), QString("Insert in..."));
    QCOMPARE(veldor::ChildNamed<QGroupBox>(panel, "BreakBox")->title(), QString("Stop if..."));
    QCOMPARE(veldor::ChildNamed<QGroupBox>(panel, "ToSynapseBox")->title(), QString("Neuron goes to "));
  }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cc file; Qt Test finds the test slots
// through that meta-object code.
QTEST_MAIN(NeuronListPanelTest)
#include "neuron_list_panel_test.moc"
