// Where the help window looks for its pages: beside the executable in the
// build tree, under share/veldor/help once installed.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "workbench/help_window.h"

class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // A prefix with bin/ and the folders and plain files of the case made in it.
  void FindsThePagesOfTheLayout_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("found");
    QTest::newRow("build tree") << QStringList{"bin/help"} << QStringList{} << "bin/help";
    QTest::newRow("installed") << QStringList{"share/veldor/help"} << QStringList{}
                               << "share/veldor/help";
    QTest::newRow("build tree first") << QStringList{"bin/help", "share/veldor/help"}
                                      << QStringList{} << "bin/help";
    QTest::newRow("a file named help is no folder")
        << QStringList{"share/veldor/help"} << QStringList{"bin/help"} << "share/veldor/help";
    QTest::newRow("neither: the build tree's is named")
        << QStringList{} << QStringList{} << "bin/help";
  }
  void FindsThePagesOfTheLayout() {
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QString, found);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QDir root(prefix.path());
    QVERIFY(root.mkpath("bin"));
    for (const QString& folder : folders) QVERIFY(root.mkpath(folder));
    for (const QString& name : files) {
      QFile file(root.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(veldor::HelpWindow::HelpFolderFor(root.filePath("bin")), root.filePath(found));
  }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
