// ExecutorControls: the run parameters of the Executor tab, Iteration Step
// and Max. Iteration. They are read at each use; nothing caches them, so a
// value changed while a run goes on counts from its next slice. The "Stop
// if" value belongs to the neuron list panel, beside the neuron it watches.
#ifndef VELDOR_WORKBENCH_EXECUTOR_CONTROLS_H_
#define VELDOR_WORKBENCH_EXECUTOR_CONTROLS_H_

#include <QWidget>

class QSpinBox;

namespace veldor {

class ExecutorControls : public QWidget {
  Q_OBJECT

 public:
  explicit ExecutorControls(QWidget* parent = nullptr);

  QSpinBox* iteration_edit() const { return iteration_edit_; }
  QSpinBox* max_iteration_edit() const { return max_iteration_edit_; }

  int iteration_step() const;
  int max_iteration() const;

  // Compile turns a step of exactly 0 into 1 and a limit of 0 into 10000.
  void MendZeroes();

 private:
  QSpinBox* iteration_edit_ = nullptr;
  QSpinBox* max_iteration_edit_ = nullptr;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_EXECUTOR_CONTROLS_H_
