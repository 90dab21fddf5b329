#include "workbench/main_window.h"

#include <QTabWidget>

namespace veldor {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), session_(std::make_unique<Session>()) {
  tabs_ = new QTabWidget(this);
  setCentralWidget(tabs_);
  setMinimumSize(571, 396);
}

MainWindow::~MainWindow() = default;

}  // namespace veldor
