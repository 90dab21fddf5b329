// InputQueuesBox: the "Input Queues" chooser of the Executor tab. It offers
// one entry per input channel of the compiled program; choosing one shows
// the values still waiting in that channel's queue (through queueShown, in
// the Selected Equation memo) and sets the box back to no choice, so the
// same channel can be chosen again at once.
#ifndef VELDOR_WORKBENCH_INPUT_QUEUES_BOX_H_
#define VELDOR_WORKBENCH_INPUT_QUEUES_BOX_H_

#include <QWidget>

#include "session/session.h"

class QComboBox;

namespace veldor {

class InputQueuesBox : public QWidget {
  Q_OBJECT

 public:
  explicit InputQueuesBox(Session& session, QWidget* parent = nullptr);

  QComboBox* comboBox() const { return combo_; }

 public slots:
  // Offers "U1".."Un" for the n input channels of the last compiled header.
  void refresh();

 signals:
  // Two lines: "Input Queue has the following inputs to process:" and the
  // queue's printed form ("<5;7>" or "<empty queue>").
  void queueShown(const QString& text);

 private slots:
  void showQueue(int index);

 private:
  Session& session_;
  QComboBox* combo_ = nullptr;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_INPUT_QUEUES_BOX_H_
