// MainWindow: the workbench's window. It holds the program editor, the
// equation listing and the executor's panels on three tabs, the menu bar,
// the status bar and the progress bar, and turns every command into a call
// of the session it owns.
#ifndef VELDOR_WORKBENCH_MAIN_WINDOW_H_
#define VELDOR_WORKBENCH_MAIN_WINDOW_H_

#include <QMainWindow>
#include <memory>

#include "session/session.h"

class QTabWidget;

namespace veldor {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  Session& session() { return *session_; }
  QTabWidget* tabs() const { return tabs_; }

 private:
  std::unique_ptr<Session> session_;
  QTabWidget* tabs_ = nullptr;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_MAIN_WINDOW_H_
