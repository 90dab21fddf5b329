#include "workbench/executor_controls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "session/number_reading.h"

namespace veldor {

namespace {

// The up-down buttons of the step stop at 1000: one batch runs without a
// break, so a larger step would make a run slow to interrupt.
constexpr int kLargestStep = 1000;
// The counter is a 32-bit integer; a limit beyond it would never be met.
constexpr int kLargestLimit = 2147483647;

QSpinBox* MakeCountEdit(int maximum, int value) {
  auto* edit = new QSpinBox;
  edit->setRange(0, maximum);
  edit->setValue(value);
  edit->setAccelerated(true);
  edit->setMinimumWidth(90);
  return edit;
}

}  // namespace

ExecutorControls::ExecutorControls(QWidget* parent) : QWidget(parent) {
  iteration_edit_ = MakeCountEdit(kLargestStep, 1);
  iteration_edit_->setObjectName("IterationEdit");
  iteration_edit_->setStatusTip(tr("Iterations computed between two tests of \"Stop if\""));
  max_iteration_edit_ = MakeCountEdit(kLargestLimit, 10000);
  max_iteration_edit_->setObjectName("MaxIterEdit");
  max_iteration_edit_->setStatusTip(tr("A run ends when the counter reaches this limit"));

  auto* counts = new QFormLayout;
  counts->setContentsMargins(0, 0, 0, 0);
  counts->addRow(tr("Iteration Step"), iteration_edit_);
  counts->addRow(tr("Max. Iteration"), max_iteration_edit_);

  break_box_ = new QGroupBox(tr("Stop if..."));
  break_box_->setObjectName("BreakBox");
  break_box_->setStatusTip(tr("Stop execution when neuron..."));
  break_edit_ = new QLineEdit;
  break_edit_->setObjectName("BreakEdit");
  break_edit_->setStatusTip(tr("...reach this value"));
  auto* break_layout = new QVBoxLayout(break_box_);
  break_layout->addWidget(break_edit_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(counts);
  layout->addWidget(break_box_);
}

int ExecutorControls::iteration_step() const {
  return iteration_edit_->value();
}

int ExecutorControls::max_iteration() const {
  return max_iteration_edit_->value();
}

bool ExecutorControls::ReadStopValue(char decimal_separator,
                                     std::optional<extended>* value) const {
  const QString text = break_edit_->text();
  if (text.isEmpty()) {
    *value = std::nullopt;
    return true;
  }
  const std::optional<extended> read =
      ReadReal(text.toStdString(), decimal_separator);
  if (!read) return false;
  *value = read;
  return true;
}

void ExecutorControls::MendZeroes() {
  if (iteration_edit_->value() == 0) iteration_edit_->setValue(1);
  if (max_iteration_edit_->value() == 0) max_iteration_edit_->setValue(10000);
}

void ExecutorControls::ShowBreakNeuron(const QString& neuron) {
  break_box_->setTitle(neuron.isEmpty() ? tr("Stop if...")
                                        : tr("Stop if %1 is").arg(neuron));
}

}  // namespace veldor
