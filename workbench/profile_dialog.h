// ProfileDialog: "Profile of Each Line", the table veldorc profile prints
// for the run so far: per program line, how often its statements started,
// how many iterations they ran, their first start and last end, and the
// neuron updates spent on them, with the totals.
#ifndef VELDOR_WORKBENCH_PROFILE_DIALOG_H_
#define VELDOR_WORKBENCH_PROFILE_DIALOG_H_

#include "workbench/table_dialog.h"

namespace veldor {

class Session;

class ProfileDialog : public TableDialog {
  Q_OBJECT

 public:
  explicit ProfileDialog(QWidget* parent = nullptr);

  // Fills the table from |session|'s run ("Compile it first" when nothing
  // is compiled) and shows the dialog on top.
  void showProfileOf(const Session& session);
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_PROFILE_DIALOG_H_
