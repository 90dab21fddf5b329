#include "workbench/input_channels_window.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "session/input_channels.h"

namespace veldor {

namespace {

void setHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(hint);
  widget->setStatusTip(hint);
}

// The hint is set as placeholder and as tooltip: the placeholder vanishes once the field holds
// text, the tooltip does not.
QLineEdit* makeEdit(const QString& hint, const QString& objectName) {
  auto* edit = new QLineEdit;
  edit->setObjectName(objectName);
  edit->setPlaceholderText(hint);
  setHint(edit, hint);
  return edit;
}

QPushButton* makeButton(const QString& text, const QString& objectName) {
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  return button;
}

// The number after "U" in a channel label, or 0.
int ChannelOf(const QString& label) {
  // toInt() yields 0 for text that is not a number, so "U12" gives 12 while "U" and "Ux" give 0, a
  // number no channel has because they count from 1.
  return label.startsWith('U') ? label.mid(1).toInt() : 0;
}

}  // namespace

// The input schedule as a four-column table, read straight from the
// session; the window resets it after every change.
class ScheduleModel : public QAbstractTableModel {
 public:
  ScheduleModel(const InputChannels& channels, QObject* parent)
      : QAbstractTableModel(parent), channels_(channels) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(channels_.schedule().size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : 4;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    // Alignment is answered before the test below, which turns away every role but the display
    // text. Column 0, the label, keeps the view's default alignment.
    if (role == Qt::TextAlignmentRole && index.column() > 0)
      return QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    const ScheduleEntry& e = channels_.schedule()[static_cast<std::size_t>(index.row())];
    // The order of these pointers is the column order; it must match the captions in headerData()
    // and the section numbers that sortByColumn() passes on.
    const std::string* texts[] = {&e.label, &e.start, &e.cycle, &e.value};
    return QString::fromStdString(*texts[index.column()]);
  }

  QVariant headerData(int section, Qt::Orientation orientation,
                      int role) const override {
    if (orientation != Qt::Horizontal) return {};
    static const char* const captions[] = {"Uk", "Start", "Cycle", "Value"};
    if (role == Qt::DisplayRole) return QString(captions[section]);
    if (role == Qt::TextAlignmentRole && section > 0)
      return QVariant::fromValue(Qt::AlignCenter);
    return {};
  }

  // A reset also clears the view's selection, so selectedRow() is -1 after a change until the user
  // picks a row again.
  void scheduleChanged() {
    beginResetModel();
    endResetModel();
  }

 private:
  const InputChannels& channels_;
};

InputChannelsWindow::InputChannelsWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session) {
  setWindowTitle("Input Channels");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(createList(), 1);
  layout->addWidget(createInsertBox());
  // Fills the combo box that createInsertBox() makes, so it has to come after it.
  updateChannelChoices();
}

InputChannelsWindow::~InputChannelsWindow() = default;

QWidget* InputChannelsWindow::createList() {
  model_ = new ScheduleModel(session_.input_channels(), this);
  list_view_ = new QTableView;
  list_view_->setObjectName("IOList");
  list_view_->setModel(model_);
  list_view_->setShowGrid(true);
  list_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_view_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_view_->verticalHeader()->setVisible(false);
  list_view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

  // The header has sections only once the model is set, so the widths are given after setModel().
  QHeaderView* columns = list_view_->horizontalHeader();
  columns->setSectionsClickable(true);
  columns->setHighlightSections(false);
  columns->setMinimumSectionSize(30);
  columns->resizeSection(0, 30);
  columns->resizeSection(3, 150);
  columns->setStretchLastSection(true);
  int width = 4;
  for (int section = 0; section < 4; ++section) width += columns->sectionSize(section);
  list_view_->setMinimumSize(width, fontMetrics().height() * 8);
  connect(columns, &QHeaderView::sectionClicked, this, &InputChannelsWindow::sortByColumn);
  return list_view_;
}

QWidget* InputChannelsWindow::createInsertBox() {
  auto* box = new QGroupBox("Insert New Input Channel...");
  box->setObjectName("IOGroupBox");
  channel_combo_ = new QComboBox;
  channel_combo_->setObjectName("UkComboBox");
  channel_combo_->setPlaceholderText("which channel?");
  setHint(channel_combo_, "which channel?");
  start_edit_ = makeEdit("start time", "UkStartEdit");
  cycle_edit_ = makeEdit("cycle time", "UkCycleEdit");
  value_edit_ = makeEdit("what input value?", "UkValueEdit");

  // The object names do not follow the order on screen: the button row shows Add, Edit, Delete,
  // which are Button1, Button3, Button2.
  QPushButton* add = makeButton("Add", "Button1");
  QPushButton* remove = makeButton("Delete", "Button2");
  QPushButton* edit = makeButton("Edit", "Button3");
  connect(add, &QPushButton::clicked, this, &InputChannelsWindow::addEntry);
  connect(remove, &QPushButton::clicked, this, &InputChannelsWindow::deleteEntry);
  connect(edit, &QPushButton::clicked, this, &InputChannelsWindow::editEntry);

  auto* grid = new QGridLayout(box);
  grid->addWidget(channel_combo_, 0, 0);
  grid->addWidget(start_edit_, 0, 1);
  grid->addWidget(cycle_edit_, 0, 2);
  grid->addWidget(value_edit_, 1, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(add);
  buttons->addWidget(edit);
  buttons->addWidget(remove);
  grid->addLayout(buttons, 2, 0, 1, 3);
  return box;
}

// Read from the settings at each use, so a changed separator counts from the next Add or sort.
char InputChannelsWindow::decimalSeparator() const {
  return session_.settings().decimal_separator;
}

// Single selection allows one row at most. Callers must test for -1 before they convert the row to
// an unsigned index.
int InputChannelsWindow::selectedRow() const {
  const QModelIndexList rows = list_view_->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void InputChannelsWindow::updateChannelChoices() {
  const int channels = session_.input_channels().channel_count();
  if (channel_combo_->count() == channels) return;
  channel_combo_->clear();
  for (int channel = 1; channel <= channels; ++channel)
    channel_combo_->addItem(QString::fromStdString(ChannelLabel(channel)));
  // The first channel is chosen, so that a value typed after a compile
  // can be added at once; with no channels the chooser shows its hint.
  channel_combo_->setCurrentIndex(channels > 0 ? 0 : -1);
}

void InputChannelsWindow::showEvent(QShowEvent* event) {
  // A compile may have changed the channels while the window was hidden.
  updateChannelChoices();
  QWidget::showEvent(event);
}

void InputChannelsWindow::addEntry() {
  if (channel_combo_->currentIndex() < 0) return;
  const ScheduleEntry entry{channel_combo_->currentText().toStdString(),
                            start_edit_->text().toStdString(),
                            cycle_edit_->text().toStdString(),
                            value_edit_->text().toStdString()};
  // A refused entry leaves the table alone. The fields keep their text either way, so a refused
  // entry can be corrected and an accepted one varied and added again.
  if (session_.input_channels().AddEntry(entry, decimalSeparator())) model_->scheduleChanged();
}

void InputChannelsWindow::deleteEntry() {
  const int row = selectedRow();
  if (row < 0) return;
  session_.input_channels().TakeEntry(static_cast<std::size_t>(row));
  model_->scheduleChanged();
}

void InputChannelsWindow::editEntry() {
  const int row = selectedRow();
  if (row < 0) return;
  // Taking the entry removes it from the schedule at once; until Add is pressed, its texts live on
  // only in the fields filled below.
  const std::optional<ScheduleEntry> entry =
      session_.input_channels().TakeEntry(static_cast<std::size_t>(row));
  model_->scheduleChanged();
  if (!entry) return;
  // A channel the program lacks has no choice: the field stays empty and
  // Add refuses until one is chosen.
  channel_combo_->setCurrentIndex(ChannelOf(QString::fromStdString(entry->label)) - 1);
  start_edit_->setText(QString::fromStdString(entry->start));
  cycle_edit_->setText(QString::fromStdString(entry->cycle));
  value_edit_->setText(QString::fromStdString(entry->value));
}

void InputChannelsWindow::sortByColumn(int section) {
  session_.input_channels().SortSchedule(section, decimalSeparator());
  model_->scheduleChanged();
}

}  // namespace veldor
