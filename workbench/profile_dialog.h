// ProfileDialog: "Profile of Each Line", the table veldorc profile prints
// for the run so far: per program line, how often its statements started,
// how many iterations they ran, their first start and last end, and the
// neuron updates spent on them, with the totals.
#ifndef VELDOR_WORKBENCH_PROFILE_DIALOG_H_
#define VELDOR_WORKBENCH_PROFILE_DIALOG_H_

#include <QDialog>

class QPlainTextEdit;

namespace veldor {

class Session;

class ProfileDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ProfileDialog(QWidget* parent = nullptr);

  // Fills the table from |session|'s run ("Compile it first" when nothing
  // is compiled) and shows the dialog on top.
  void showProfileOf(const Session& session);

  QPlainTextEdit* table() const { return table_; }
  // The text the table shows for |session|: ProfileTable's lines.
  static QString TableOf(const Session& session);

 private:
  QPlainTextEdit* table_;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_PROFILE_DIALOG_H_
