// TableDialog: a window that shows one of the tables veldorc prints, as
// fixed-width text the user can read and copy but not change. The Cost and
// Profile dialogs fill it from the session.
#ifndef VELDOR_WORKBENCH_TABLE_DIALOG_H_
#define VELDOR_WORKBENCH_TABLE_DIALOG_H_

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace veldor {

class TableDialog : public QDialog {
  Q_OBJECT

 public:
  // The dialog is named |dialog_name| and its text |table_name|, for tests.
  TableDialog(const QString& title, const QString& dialog_name, const QString& table_name,
              QWidget* parent = nullptr);

  QPlainTextEdit* table() const { return table_; }

 protected:
  // Shows |lines| and the dialog on top.
  void showLines(const QStringList& lines);

 private:
  QPlainTextEdit* table_;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_TABLE_DIALOG_H_
