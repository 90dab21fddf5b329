// CostDialog: the table veldorc cost prints, for the net compiled last:
// the neurons and synapses each program line made, with the totals.
#ifndef VELDOR_WORKBENCH_COST_DIALOG_H_
#define VELDOR_WORKBENCH_COST_DIALOG_H_

#include "workbench/table_dialog.h"

namespace veldor {

class Session;

class CostDialog : public TableDialog {
  Q_OBJECT

 public:
  explicit CostDialog(QWidget* parent = nullptr);

  // Fills the table from |session|'s net ("Compile it first" when there is
  // none) and shows the dialog on top.
  void showCostsOf(const Session& session);
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_COST_DIALOG_H_
