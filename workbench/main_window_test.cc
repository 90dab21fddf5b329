// The main window through its real widgets, headless.
#include <QtTest>

#include "workbench/main_window.h"

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void OpensWithItsTabs() {
    veldor::MainWindow window;
    window.show();
    QVERIFY(window.tabs() != nullptr);
    QVERIFY(window.minimumWidth() >= 571);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
