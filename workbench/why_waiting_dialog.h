// WhyWaitingDialog: "Why is it waiting?", the running statements of the
// run as veldorc run --why lists them, innermost first, one row each
// ("line 12: RECEIVE on IN1 (empty) since iteration 40"). A double-click on
// a row asks to see its line in the program editor.
#ifndef VELDOR_WORKBENCH_WHY_WAITING_DIALOG_H_
#define VELDOR_WORKBENCH_WHY_WAITING_DIALOG_H_

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace veldor {

class Session;

class WhyWaitingDialog : public QDialog {
  Q_OBJECT

 public:
  explicit WhyWaitingDialog(QWidget* parent = nullptr);

  // Fills the list from |session|'s run as it stands, or says why there is
  // nothing to list, and shows the dialog on top.
  void showRunOf(const Session& session);

  QListWidget* list() const { return list_; }
  QLabel* summary() const { return summary_; }

 signals:
  // The user wants to see program line |line| (from 1).
  void lineChosen(int line);

 private slots:
  void chooseRow(QListWidgetItem* item);

 private:
  QLabel* summary_;
  QListWidget* list_;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_WHY_WAITING_DIALOG_H_
