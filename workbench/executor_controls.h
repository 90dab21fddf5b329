// ExecutorControls: the run parameters of the Executor tab. Iteration Step
// and Max. Iteration are read as decimal integers at each use, the "Stop if"
// value as a number in the regional format; nothing caches them, so a value
// changed while a run goes on counts from its next slice.
#ifndef VELDOR_WORKBENCH_EXECUTOR_CONTROLS_H_
#define VELDOR_WORKBENCH_EXECUTOR_CONTROLS_H_

#include <QString>
#include <QWidget>
#include <optional>

#include "engine/extended.h"

class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace veldor {

class ExecutorControls : public QWidget {
  Q_OBJECT

 public:
  explicit ExecutorControls(QWidget* parent = nullptr);

  QSpinBox* iteration_edit() const { return iteration_edit_; }
  QSpinBox* max_iteration_edit() const { return max_iteration_edit_; }
  QLineEdit* break_edit() const { return break_edit_; }
  QGroupBox* break_box() const { return break_box_; }

  int iteration_step() const;
  int max_iteration() const;

  // The "Stop if" value: nullopt for an empty field, which switches the
  // test off. Returns false (and leaves |value| alone) for a text that is
  // not a number.
  bool ReadStopValue(char decimal_separator,
                     std::optional<extended>* value) const;

  // Compile turns a step of exactly 0 into 1 and a limit of 0 into 10000.
  void MendZeroes();

  // "Stop if " + neuron + " is" once a break neuron is chosen, "Stop if..."
  // for none.
  void ShowBreakNeuron(const QString& neuron);

 private:
  QSpinBox* iteration_edit_ = nullptr;
  QSpinBox* max_iteration_edit_ = nullptr;
  QGroupBox* break_box_ = nullptr;
  QLineEdit* break_edit_ = nullptr;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_EXECUTOR_CONTROLS_H_
