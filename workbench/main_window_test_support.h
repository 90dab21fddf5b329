// What the main window's Qt tests share: running a sliced command to its end.
#ifndef VELDOR_WORKBENCH_MAIN_WINDOW_TEST_SUPPORT_H_
#define VELDOR_WORKBENCH_MAIN_WINDOW_TEST_SUPPORT_H_

#include <QAction>
#include <QSignalSpy>

#include "workbench/main_window.h"

Q_DECLARE_METATYPE(veldor::RunResult)

namespace veldor {

// Triggers |command| (Execute, Continue, Step Statement, Run to Line) and
// waits for its slices to end: kNotCompiled when none started, kPaused when
// they did not end in time.
inline RunResult RunToEnd(MainWindow& window, QAction* command) {
  QSignalSpy ended(&window, &MainWindow::runEnded);
  command->trigger();
  if (!window.running()) return RunResult::kNotCompiled;
  if (!ended.wait(20000)) return RunResult::kPaused;
  return ended.first().first().value<RunResult>();
}

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_MAIN_WINDOW_TEST_SUPPORT_H_
