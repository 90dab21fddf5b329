/*
 * Offers the compiled program's input channels in a combo box and reports the chosen channel's
 * waiting values as text. The constructor fills the box once; after a later Compile, refresh()
 * must be called to match the new channel count. A choice runs showQueue(), which asks the session
 * for the queue and emits queueShown.
 */
#include "workbench/input_queues_box.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "session/input_channels.h"

namespace veldor {

InputQueuesBox::InputQueuesBox(Session& session, QWidget* parent)
    : QWidget(parent), session_(session) {
  auto* label = new QLabel("Input Queues");
  combo_ = new QComboBox;
  combo_->setObjectName("IOListComboBox");
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo_->setMinimumContentsLength(8);
  const QString hint = "Values waiting in queue to enter into Network";
  combo_->setToolTip(hint);
  combo_->setStatusTip(hint);
  label->setBuddy(combo_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(label);
  layout->addWidget(combo_);
  // activated() reports only choices made by the user, so the index changes in refresh() and
  // showQueue() do not call showQueue() again.
  connect(combo_, &QComboBox::activated, this, &InputQueuesBox::showQueue);
  refresh();
}

void InputQueuesBox::refresh() {
  combo_->clear();
  const int channels = session_.input_channels().channel_count();
  for (int channel = 1; channel <= channels; ++channel)
    combo_->addItem(QString::fromStdString(ChannelLabel(channel)));
  combo_->setCurrentIndex(-1);
}

void InputQueuesBox::showQueue(int index) {
  if (index < 0) return;
  // Items count from 0 and channels from 1, so the first item shows channel 1.
  const std::string shown = session_.input_channels().ShowQueue(index + 1);
  emit queueShown(QString::fromUtf8(kQueueHeading.data(),
                                    static_cast<qsizetype>(kQueueHeading.size())) +
                  '\n' + QString::fromStdString(shown));
  combo_->setCurrentIndex(-1);
}

}  // namespace veldor
