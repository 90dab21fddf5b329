#include "workbench/executor_controls.h"

#include <QFormLayout>
#include <QSpinBox>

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

  auto* layout = new QFormLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addRow(tr("Iteration Step"), iteration_edit_);
  layout->addRow(tr("Max. Iteration"), max_iteration_edit_);
}

int ExecutorControls::iteration_step() const {
  return iteration_edit_->value();
}

int ExecutorControls::max_iteration() const {
  return max_iteration_edit_->value();
}

void ExecutorControls::MendZeroes() {
  if (iteration_edit_->value() == 0) iteration_edit_->setValue(1);
  if (max_iteration_edit_->value() == 0) max_iteration_edit_->setValue(10000);
}

}  // namespace veldor
