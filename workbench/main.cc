// The workbench: veldor [FILE]
#include <QApplication>

#include "workbench/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  veldor::MainWindow window;
  window.show();
  return app.exec();
}
