#include "workbench/neuron_list_panel.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTextBlock>
#include <QVBoxLayout>

#include "engine/equations.h"
#include "engine/neuron_name.h"
#include "naming/constructs.h"
#include "session/number_reading.h"

namespace veldor {

namespace {

enum Column { kNameColumn, kValueColumn, kDecodedColumn, kColumnCount };

const char* const kInsertCaption = "Insert in...";
const char* const kBreakCaption = "Stop if...";
const char* const kGoesToCaption = "Neuron goes to ";
// Ctrl+L is Find Next and Ctrl+G Go to; the statement is one step further.
const char* const kStatementKey = "Ctrl+Shift+G";

// A hint shows as a tool tip and, in the main window, in the status bar.
void setHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(hint);
  widget->setStatusTip(hint);
}

QCheckBox* makeCheckBox(const QString& text, const QString& hint,
                        const QString& objectName) {
  auto* box = new QCheckBox(text);
  box->setObjectName(objectName);
  if (!hint.isEmpty()) setHint(box, hint);
  return box;
}

}  // namespace

// The rows of a NeuronList as a table of three columns: name, value and
// the value decoded. Texts are turned into
// QStrings only for the rows the view asks for, so a list of 10^5 neurons
// costs the view nothing beyond what is on screen.
class NeuronListModel : public QAbstractTableModel {
 public:
  NeuronListModel(const NeuronList& list, const Session& session, QObject* parent)
      : QAbstractTableModel(parent), list_(list), session_(session) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    if (parent.isValid()) return 0;
    return static_cast<int>(mapped_ ? shown_.size() : list_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : kColumnCount;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole && index.column() != kNameColumn)
      return QVariant::fromValue(Qt::AlignCenter);
    // A narrow Decoded column elides its longest texts; the tip shows them.
    const bool tip = role == Qt::ToolTipRole && index.column() == kDecodedColumn;
    if (role != Qt::DisplayRole && !tip) return {};
    const std::size_t at = listRow(index.row());
    const NeuronList::Row& row = list_.rows()[at];
    switch (index.column()) {
      case kNameColumn:
        return QString::fromStdString(row.name);
      case kValueColumn:
        return QString::fromStdString(row.value_text);
      default: {
        const std::string text = list_.DecodedText(at, session_.settings().decimal_separator);
        // Without a text of its own the cell leaves the list's hint.
        if (tip && text.empty()) return {};
        return QString::fromStdString(text);
      }
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation,
                      int role) const override {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) {
      switch (section) {
        case kNameColumn:
          return QStringLiteral("Neuron Name");
        case kValueColumn:
          return QStringLiteral("Value");
        default:
          return QStringLiteral("Decoded");
      }
    }
    if (role == Qt::ToolTipRole && section == kDecodedColumn)
      return QStringLiteral("The value as the program reads it: integer, real or boolean");
    if (role == Qt::TextAlignmentRole && section != kNameColumn)
      return QVariant::fromValue(Qt::AlignCenter);
    return {};
  }

  // The list was rebuilt or reordered.
  void listReset() {
    beginResetModel();
    endResetModel();
  }

  void rowChanged(int row) {
    emit dataChanged(index(row, kValueColumn), index(row, kDecodedColumn));
  }

  // Shows only the list's rows |rows|, in their order; without, every row.
  void showRows(std::vector<std::size_t> rows) {
    beginResetModel();
    shown_ = std::move(rows);
    mapped_ = true;
    endResetModel();
  }
  void showEveryRow() {
    beginResetModel();
    shown_.clear();
    mapped_ = false;
    endResetModel();
  }
  // The list's row that the view's |row| shows.
  std::size_t listRow(int row) const {
    return mapped_ ? shown_[static_cast<std::size_t>(row)] : static_cast<std::size_t>(row);
  }

 private:
  const NeuronList& list_;
  const Session& session_;
  std::vector<std::size_t> shown_;
  bool mapped_ = false;
};

NeuronListPanel::NeuronListPanel(Session& session, QWidget* parent)
    : QWidget(parent), session_(session) {
  createList();
  // The list beside the controls; the equation below both, since its lines
  // are long.
  auto* list_place = new QWidget;
  auto* list_column = new QVBoxLayout(list_place);
  list_column->setContentsMargins(0, 0, 0, 0);
  list_column->setSpacing(2);
  list_column->addWidget(createOnlyBar());
  list_column->addWidget(list_view_, 1);
  auto* top = new QSplitter(Qt::Horizontal);
  top->addWidget(createControls());
  top->addWidget(list_place);
  top->setStretchFactor(0, 0);
  top->setStretchFactor(1, 1);
  top->setChildrenCollapsible(false);

  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->addWidget(top);
  splitter->addWidget(createEquationBox());
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);
  resetCaptions();
}

NeuronListPanel::~NeuronListPanel() = default;

void NeuronListPanel::createList() {
  model_ = new NeuronListModel(list_, session_, this);
  list_view_ = new QTableView;
  list_view_->setObjectName("ListNeurons");
  list_view_->setModel(model_);
  list_view_->setShowGrid(true);
  list_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_view_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_view_->setWordWrap(false);
  setHint(list_view_, "Click on Neuron to see its Equation");

  // Fixed row heights keep the view from measuring 10^5 rows.
  QHeaderView* rows = list_view_->verticalHeader();
  rows->setVisible(false);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(fontMetrics().height() + 6);

  QHeaderView* columns = list_view_->horizontalHeader();
  columns->setSectionsClickable(true);
  columns->setHighlightSections(false);
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->setStretchLastSection(true);
  // Wide enough for most names of 24 characters in today's fonts.
  const int nameWidth = std::max(115, fontMetrics().averageCharWidth() * 22 + 12);
  const int decodedWidth = std::max(90, fontMetrics().averageCharWidth() * 14);
  columns->resizeSection(kNameColumn, nameWidth);
  columns->resizeSection(kValueColumn, 135);
  columns->resizeSection(kDecodedColumn, decodedWidth);
  // The Decoded column may scroll into view at the window's least width.
  list_view_->setMinimumWidth(nameWidth + 135 + 4);

  connect(list_view_, &QTableView::clicked, this, &NeuronListPanel::focusListNeuron);
  connect(list_view_, &QTableView::doubleClicked, this,
          &NeuronListPanel::insertListValueInEdit);
  connect(columns, &QHeaderView::sectionClicked, this, &NeuronListPanel::sortByColumn);
  createListMenu();
}

// Shown while the list is narrowed to a set of neurons, with the way back.
QWidget* NeuronListPanel::createOnlyBar() {
  only_bar_ = new QWidget;
  only_bar_->setObjectName("OnlyBar");
  only_label_ = new QLabel;
  only_label_->setObjectName("OnlyLabel");
  auto* all_button = new QPushButton("Show All Neurons");
  all_button->setObjectName("ShowAllButton");
  setHint(all_button, "Show the whole neuron list again");
  auto* row = new QHBoxLayout(only_bar_);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(only_label_, 1);
  row->addWidget(all_button);
  connect(all_button, &QPushButton::clicked, this, &NeuronListPanel::showAll);
  only_bar_->hide();
  return only_bar_;
}

void NeuronListPanel::createListMenu() {
  list_menu_ = new QMenu(this);
  list_menu_->setObjectName("NeuronListMenu");
  watch_action_ = list_menu_->addAction("Watch in Waveform");
  unwatch_action_ = list_menu_->addAction("Stop Watching");
  connect(watch_action_, &QAction::triggered, this, [this] {
    if (const QString name = currentName(); !name.isEmpty()) emit watchRequested(name);
  });
  connect(unwatch_action_, &QAction::triggered, this, [this] {
    if (const QString name = currentName(); !name.isEmpty()) emit unwatchRequested(name);
  });
  list_view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_view_, &QWidget::customContextMenuRequested, this,
          &NeuronListPanel::showListMenu);
}

void NeuronListPanel::showListMenu(const QPoint& position) {
  const QModelIndex at = list_view_->indexAt(position);
  if (!at.isValid()) return;
  list_view_->setCurrentIndex(at);
  const bool watched = watched_ && watched_(currentName());
  watch_action_->setEnabled(!watched);
  unwatch_action_->setEnabled(watched);
  list_menu_->popup(list_view_->viewport()->mapToGlobal(position));
}

QString NeuronListPanel::currentName() const {
  const QModelIndex focused = list_view_->currentIndex();
  if (!focused.isValid()) return {};
  return model_->index(focused.row(), 0).data().toString();
}

void NeuronListPanel::setLineTextSource(std::function<QString(int)> source) {
  line_text_ = std::move(source);
}

void NeuronListPanel::setWatchQuery(std::function<bool(const QString&)> query) {
  watched_ = std::move(query);
}

void NeuronListPanel::showOnly(const QStringList& names, const QString& what) {
  only_names_.clear();
  for (const QString& name : names) only_names_.insert(name.toStdString());
  showing_only_ = true;
  only_label_->setText(QString("Only the %1 neuron(s) of %2").arg(names.size()).arg(what));
  only_bar_->show();
  applyOnly();
}

void NeuronListPanel::showAll() {
  showing_only_ = false;
  only_names_.clear();
  only_bar_->hide();
  model_->showEveryRow();
}

void NeuronListPanel::applyOnly() {
  if (!showing_only_) return;
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (only_names_.count(list_.rows()[i].name) > 0) rows.push_back(i);
  model_->showRows(std::move(rows));
}

QWidget* NeuronListPanel::createControls() {
  auto* controls = new QWidget;
  auto* column = new QVBoxLayout(controls);
  column->setContentsMargins(0, 0, 4, 0);
  column->addWidget(createIoNeuronsBox());
  column->addWidget(createFilterBox());

  column->addWidget(createInsertBox());
  column->addWidget(createBreakBox());
  column->addWidget(createGoesToBox());
  column->addStretch(1);
  controls->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  // In a short window, the waveform's dock open below, the controls keep
  // their sizes and scroll instead of being squeezed to slivers.
  auto* scroll = new QScrollArea;
  scroll->setObjectName("NeuronControlsArea");
  scroll->setWidget(controls);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMinimumWidth(controls->minimumSizeHint().width() +
                          scroll->verticalScrollBar()->sizeHint().width());
  return scroll;
}

QGroupBox* NeuronListPanel::createIoNeuronsBox() {
  auto* box = new QGroupBox("IO Neurons");
  box->setObjectName("IncludeBox");
  input_box_ = makeCheckBox("Input", "Includes all Input Neurons", "InputNeuronBox");
  output_box_ = makeCheckBox("Output", "Includes all Output Neurons", "OutNeuronBox");
  result_box_ = makeCheckBox("Result", "Includes all Result Neurons", "ResultNeuronBox");
  reset_box_ = makeCheckBox("Reset", "Includes the Reset Structure", "ResetNeuronBox");
  auto* grid = new QGridLayout(box);
  grid->addWidget(input_box_, 0, 0);
  grid->addWidget(output_box_, 0, 1);
  grid->addWidget(result_box_, 0, 2);
  grid->addWidget(reset_box_, 0, 3);
  for (QCheckBox* check : {input_box_, output_box_, result_box_, reset_box_})
    connect(check, &QCheckBox::clicked, this, &NeuronListPanel::refresh);
  return box;
}

QGroupBox* NeuronListPanel::createFilterBox() {
  auto* box = new QGroupBox("Special Filters");
  box->setObjectName("FilterBox");
  auto* grid = new QGridLayout(box);
  for (int i = 0; i < 3; ++i) {
    const QString number = QString::number(i + 1);
    filter_edits_[i] = new QLineEdit;
    filter_edits_[i]->setObjectName("Filter" + number);
    setHint(filter_edits_[i], "Insert Neuron Name Substring");
    negate_boxes_[i] = makeCheckBox(QString(), "Negate Filter", "CheckBoxFilter" + number);
    grid->addWidget(filter_edits_[i], i, 0);
    grid->addWidget(negate_boxes_[i], i, 1);
    connect(negate_boxes_[i], &QCheckBox::clicked, this, &NeuronListPanel::refresh);
  }
  non_zero_box_ = makeCheckBox("Show non zero values", QString(), "NonZeroBox");
  grid->addWidget(non_zero_box_, 3, 0, 1, 2);
  connect(non_zero_box_, &QCheckBox::clicked, this, &NeuronListPanel::refresh);
  return box;
}

QGroupBox* NeuronListPanel::createInsertBox() {
  insert_box_ = new QGroupBox;
  insert_box_->setObjectName("InsertBox");
  insert_value_edit_ = new QLineEdit;
  insert_value_edit_->setObjectName("InsertValueEdit");
  insert_value_button_ = new QPushButton("!");
  insert_value_button_->setObjectName("InsertValueButton");
  insert_value_button_->setFixedWidth(insert_value_button_->fontMetrics().height() * 2);
  auto* row = new QHBoxLayout(insert_box_);
  row->addWidget(insert_value_edit_, 1);
  row->addWidget(insert_value_button_);
  connect(insert_value_button_, &QPushButton::clicked, this, &NeuronListPanel::insertValue);
  return insert_box_;
}

QGroupBox* NeuronListPanel::createBreakBox() {
  break_box_ = new QGroupBox;
  break_box_->setObjectName("BreakBox");
  setHint(break_box_, "Stop execution when neuron...");
  break_edit_ = new QLineEdit;
  break_edit_->setObjectName("BreakEdit");
  setHint(break_edit_, "...reach this value");
  auto* row = new QHBoxLayout(break_box_);
  row->addWidget(break_edit_);
  connect(break_edit_, &QLineEdit::textChanged, this, &NeuronListPanel::readStopValue);
  return break_box_;
}

QGroupBox* NeuronListPanel::createGoesToBox() {
  goes_to_box_ = new QGroupBox;
  goes_to_box_->setObjectName("ToSynapseBox");
  goes_to_combo_ = new QComboBox;
  goes_to_combo_->setObjectName("ToSynapComboBox");
  goes_to_combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  goes_to_combo_->setMinimumContentsLength(20);
  goes_to_combo_->setPlaceholderText("Choose a Neuron to see its Equation");
  setHint(goes_to_combo_, "Choose a Neuron to see its Equation");
  auto* row = new QHBoxLayout(goes_to_box_);
  row->addWidget(goes_to_combo_);
  connect(goes_to_combo_, &QComboBox::activated, this, &NeuronListPanel::followGoesToEntry);
  return goes_to_box_;
}

QGroupBox* NeuronListPanel::createEquationBox() {
  auto* box = new QGroupBox("Selected Equation");
  box->setObjectName("EquationBox");
  equation_memo_ = new QPlainTextEdit;
  equation_memo_->setObjectName("EquationMemo");
  equation_memo_->setReadOnly(true);
  equation_memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  equation_memo_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                          Qt::TextSelectableByKeyboard);
  setHint(equation_memo_, "DbClick on Neuron to see its Equation");
  equation_memo_->viewport()->installEventFilter(this);

  // The statement that made the neuron, one double-click or key away from
  // the program editor.
  statement_label_ = new QLabel;
  statement_label_->setObjectName("StatementLabel");
  statement_label_->setTextFormat(Qt::PlainText);
  statement_label_->setWordWrap(true);
  statement_label_->setMinimumHeight(2 * fontMetrics().height());
  statement_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setHint(statement_label_, QString("DbClick or %1: show this line in the Editor")
                                .arg(QKeySequence(kStatementKey).toString(
                                    QKeySequence::NativeText)));
  statement_label_->installEventFilter(this);
  auto* statement_action = new QAction("Show Statement in Editor", this);
  statement_action->setObjectName("StatementAction");
  statement_action->setShortcut(QKeySequence(kStatementKey));
  statement_action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(statement_action, &QAction::triggered, this, &NeuronListPanel::activateStatement);
  addAction(statement_action);

  auto* column = new QVBoxLayout(box);
  column->addWidget(equation_memo_, 1);
  column->addWidget(statement_label_);
  return box;
}

NeuronFilter NeuronListPanel::currentFilter() const {
  NeuronFilter filter;
  for (int i = 0; i < 3; ++i) {
    filter.texts[i] = filter_edits_[i]->text().toStdString();
    filter.negated[i] = negate_boxes_[i]->isChecked();
  }
  filter.input = input_box_->isChecked();
  filter.output = output_box_->isChecked();
  filter.result = result_box_->isChecked();
  filter.reset = reset_box_->isChecked();
  filter.non_zero = non_zero_box_->isChecked();
  return filter;
}

char NeuronListPanel::decimalSeparator() const {
  return session_.settings().decimal_separator;
}

void NeuronListPanel::refresh() {
  list_.Rebuild(session_.net(), currentFilter(), decimalSeparator(), session_.variables());
  model_->listReset();
  applyOnly();
  emit listRebuilt(session_.net().neuron_count());
}

void NeuronListPanel::resetCaptions() {
  insert_box_->setTitle(kInsertCaption);
  break_box_->setTitle(kBreakCaption);
  goes_to_box_->setTitle(kGoesToCaption);
}

void NeuronListPanel::showNeuron(const QString& name) {
  const std::string neuron = name.toStdString();
  goes_to_box_->setTitle(name + " goes to");
  goes_to_combo_->clear();
  for (const std::string& entry : GoesToEntries(session_.net(), neuron, decimalSeparator()))
    goes_to_combo_->addItem(QString::fromStdString(entry));
  goes_to_combo_->setCurrentIndex(-1);
  equation_memo_->setPlainText(QString::fromStdString(
      EquationOf(session_.net(), neuron, session_.number_format())));
  showStatement(neuron);
}

// "Line 12: i := SUCC(i);" and, below, "ATR3, assignment".
void NeuronListPanel::showStatement(const std::string& neuron) {
  statement_line_ = 0;
  if (!session_.net().NeuronExists(neuron)) {
    statement_label_->clear();
    return;
  }
  statement_line_ = session_.net().OriginLineOf(neuron);
  QString text = "No program line";
  if (statement_line_ > 0) {
    text = QString("Line %1").arg(statement_line_);
    if (line_text_) text += ": " + line_text_(statement_line_).trimmed();
  }
  const Construct construct = ConstructOfNeuron(neuron);
  if (!construct.kind.empty()) {
    text += '\n' + QString::fromStdString(construct.block) + ", " +
            QString::fromStdString(construct.kind);
  }
  statement_label_->setText(text);
}

void NeuronListPanel::activateStatement() {
  if (statement_line_ > 0) emit statementActivated(statement_line_);
}

void NeuronListPanel::showInEquationMemo(const QString& text) {
  equation_memo_->setPlainText(text);
}

void NeuronListPanel::clearEquationMemo() {
  equation_memo_->clear();
  statement_label_->clear();
  statement_line_ = 0;
}

void NeuronListPanel::focusListNeuron(const QModelIndex&) {
  const QModelIndex focused = list_view_->currentIndex();
  if (!focused.isValid()) return;
  const QString name = model_->index(focused.row(), 0).data().toString();
  insert_box_->setTitle("Insert in " + name);
  break_box_->setTitle("Stop if " + name + " is");
  session_.set_break_neuron(name.left(kMaxNameLength).toStdString());
  showNeuron(name);
}

void NeuronListPanel::insertListValueInEdit() {
  const QModelIndex focused = list_view_->currentIndex();
  if (!focused.isValid()) return;
  const QString value = model_->index(focused.row(), 1).data().toString();
  insert_value_edit_->setText(value);
  break_edit_->setText(value);
}

void NeuronListPanel::sortByColumn(int section) {
  // The decoded texts are not kept in an order of their own.
  if (section == kDecodedColumn) return;
  const auto column = section == 0 ? NeuronList::Column::kName : NeuronList::Column::kValue;
  if (list_.ClickHeader(column, decimalSeparator())) {
    refresh();
  } else {
    model_->listReset();
    applyOnly();
  }
}

void NeuronListPanel::followGoesToEntry(int index) {
  const std::string name = NeuronNameOf(goes_to_combo_->itemText(index).toStdString());
  if (StartsLikeNeuronName(name)) showNeuron(QString::fromStdString(name));
}

void NeuronListPanel::insertValue() {
  const QString text = insert_value_edit_->text();
  const std::optional<extended> value = ReadReal(text.toStdString(), decimalSeparator());
  if (!value) {
    QMessageBox::information(this, QString(), "Not a Valid Number");
    return;
  }
  const QModelIndex focused = list_view_->currentIndex();
  if (!focused.isValid()) return;
  const std::size_t row = model_->listRow(focused.row());
  session_.net().SetValue(list_.rows()[row].name, *value);
  list_.SetValueText(row, text.toStdString());
  list_.SetValue(row, *value);
  model_->rowChanged(focused.row());
}

// The field is read as the user types, so a run always sees the value shown.
void NeuronListPanel::readStopValue(const QString& text) {
  if (text.isEmpty()) {
    stop_value_invalid_ = false;
    session_.set_stop_value(std::nullopt);
    return;
  }
  const std::optional<extended> value = ReadReal(text.toStdString(), decimalSeparator());
  stop_value_invalid_ = !value;
  session_.set_stop_value(value);
}

bool NeuronListPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == statement_label_ && event->type() == QEvent::MouseButtonDblClick) {
    activateStatement();
    return true;
  }
  if (watched == equation_memo_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    followEquationReference(static_cast<QMouseEvent*>(event)->position().toPoint());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Qt's own word selection stops at ":" and similar characters, which
// neuron names contain, so the memo selects the whole reference itself.
void NeuronListPanel::followEquationReference(const QPoint& position) {
  QTextCursor cursor = equation_memo_->cursorForPosition(position);
  const QString line = cursor.block().text();
  const std::string text = line.toStdString();
  std::size_t at = static_cast<std::size_t>(cursor.positionInBlock());
  std::string reference = ReferenceAt(text, at);
  if (reference.empty() && at > 0) reference = ReferenceAt(text, --at);
  if (reference.empty()) return;

  const std::size_t first = text.rfind(reference, at);
  const int start = cursor.block().position() + static_cast<int>(first);
  cursor.setPosition(start);
  cursor.setPosition(start + static_cast<int>(reference.size()), QTextCursor::KeepAnchor);
  equation_memo_->setTextCursor(cursor);

  const std::string name = NeuronNameOf(CutName(reference));
  if (StartsLikeNeuronName(name)) showNeuron(QString::fromStdString(name));
}

}  // namespace veldor
