// The Input Queues chooser through its real widgets, headless.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>

#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "session/session.h"
#include "workbench/input_queues_box.h"

class InputQueuesBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void OffersTheChannelsOfTheCompiledProgram() {
    veldor::Session session;
    veldor::InputQueuesBox queues(session);
    // Nothing is compiled yet, so there are no channels to offer.
    QCOMPARE(queues.comboBox()->count(), 0);
    QVERIFY(queues.findChild<QLabel*>() != nullptr);
    QCOMPARE(queues.findChild<QLabel*>()->text(), QString("Input Queues"));
    QCOMPARE(queues.comboBox()->toolTip(),
             QString("Values waiting in queue to enter into Network"));

    veldor::CollectingSink sink;
    QVERIFY(session.Compile(veldor::SplitLines("VELDOR w(3,0) IS\nSKIP;\nENDDEF.\n\n\n"), sink)
                .accepted);
    // The box does not follow Compile by itself; without this call it would still be empty.
    queues.refresh();
    QCOMPARE(queues.comboBox()->count(), 3);
    QCOMPARE(queues.comboBox()->itemText(2), QString("U3"));
    QCOMPARE(queues.comboBox()->currentIndex(), -1);
  }

  void ChoosingAChannelShowsItsQueueAndComesBackToNoChoice() {
    veldor::Session session;
    veldor::CollectingSink sink;
    QVERIFY(session.Compile(veldor::SplitLines("VELDOR w(2,0) IS\nSKIP;\nENDDEF.\n\n\n"), sink)
                .accepted);
    QVERIFY(session.input_channels().AddEntry({"U2", "1", "0", "5"}, '.'));
    QVERIFY(session.input_channels().AddEntry({"U2", "1", "0", "7"}, '.'));
    // Checking iteration 1 moves both entries, which start at 1, into the queue of channel 2.
    // Without it the schedule would hold them but the queue would be empty.
    session.input_channels().CheckIOChannels(1);
    // Built after Compile, so the constructor already offers U1 and U2 and no refresh() is needed.
    veldor::InputQueuesBox queues(session);
    queues.show();
    QSignalSpy shown(&queues, &veldor::InputQueuesBox::queueShown);

    QComboBox* box = queues.comboBox();
    box->setFocus();
    // End picks the last item, U2, and counts as a user's choice.
    QTest::keyClick(box, Qt::Key_End);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.takeFirst().at(0).toString(),
             QString("Input Queue has the following inputs to process:\n<5;7>"));
    QCOMPARE(box->currentIndex(), -1);
    QTest::keyClick(box, Qt::Key_End);  // the same channel again
    // takeFirst() emptied the spy, so this 1 is a new signal. Had the box stayed on U2, End would
    // have changed nothing and emitted none.
    QCOMPARE(shown.count(), 1);
  }
};

QTEST_MAIN(InputQueuesBoxTest)
#include "input_queues_box_test.moc"
