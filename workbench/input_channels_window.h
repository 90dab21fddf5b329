// InputChannelsWindow: the tool window in which the user schedules values
// for the program's input channels: which channel, from which iteration,
// how often, what value. The schedule itself is the session's
// (InputChannels::schedule()); the window shows it and changes it only
// through Add, Delete, Edit and a click on a column header.
#ifndef VELDOR_WORKBENCH_INPUT_CHANNELS_WINDOW_H_
#define VELDOR_WORKBENCH_INPUT_CHANNELS_WINDOW_H_

#include <QWidget>

#include "session/session.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace veldor {

class ScheduleModel;

class InputChannelsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit InputChannelsWindow(Session& session, QWidget* parent = nullptr);
  ~InputChannelsWindow() override;

 public slots:
  // Offers "U1".."Un" for the n input channels of the last compiled header;
  // called after every Compile and Reset, and whenever the window is shown.
  // The schedule is left as it is, and so is the choice while the count of
  // channels stays the same.
  void updateChannelChoices();

 private slots:
  // Appends the fields as an entry; silently does nothing when no channel
  // is chosen, Start or Cycle is not a whole number or Value is neither a
  // number nor a typed value (int:42, real:2.5, bool:true) that fits its
  // coding. The Value text is kept as typed.
  void addEntry();
  void deleteEntry();
  // Moves the selected entry back into the fields, to be changed and added.
  void editEntry();
  void sortByColumn(int section);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* createList();
  QWidget* createInsertBox();
  int selectedRow() const;
  char decimalSeparator() const;

  Session& session_;
  ScheduleModel* model_ = nullptr;
  QTableView* list_view_ = nullptr;
  QComboBox* channel_combo_ = nullptr;
  QLineEdit* start_edit_ = nullptr;
  QLineEdit* cycle_edit_ = nullptr;
  QLineEdit* value_edit_ = nullptr;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_INPUT_CHANNELS_WINDOW_H_
