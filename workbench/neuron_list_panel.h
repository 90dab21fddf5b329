// NeuronListPanel: the neuron list of the Executor tab with the controls
// around it. The list shows the session's net, neuron by neuron with its
// value, through the filters of the "IO Neurons" and "Special Filters"
// boxes; a click on a neuron makes it the break neuron of the "Stop if"
// test and shows where its synapses go and its equation; the "!" button
// puts a typed value into it. Under the equation the panel names the
// program line the neuron comes from and its construct; the list can be
// narrowed to a given set of neurons (those of one line).
//
// The list's rules live in session/neuron_list.h; this class only reads the
// controls into a NeuronFilter and shows the rows.
#ifndef VELDOR_WORKBENCH_NEURON_LIST_PANEL_H_
#define VELDOR_WORKBENCH_NEURON_LIST_PANEL_H_

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "session/neuron_list.h"
#include "session/session.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QGroupBox;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace veldor {

class NeuronListModel;

class NeuronListPanel : public QWidget {
  Q_OBJECT

 public:
  explicit NeuronListPanel(Session& session, QWidget* parent = nullptr);
  ~NeuronListPanel() override;

  // Whether the "Stop if" field holds something other than a number. The
  // session's stop value is then off; a run command may refuse to start.
  bool stopValueInvalid() const { return stop_value_invalid_; }

  // The text of program line |line| (from 1), for the statement shown under
  // the equation. Without it the statement shows only its number.
  void setLineTextSource(std::function<QString(int line)> source);
  // Whether a neuron is watched in the waveform, for the list's context
  // menu: "Watch in Waveform" or "Stop Watching".
  void setWatchQuery(std::function<bool(const QString& name)> query);

  // The line the shown neuron was made by; 0 when none.
  int statementLine() const { return statement_line_; }
  // Whether the list shows only the neurons given to showOnly().
  bool showingOnly() const { return showing_only_; }
  // The list's context menu: its actions act on the list's current neuron.
  QMenu* listMenu() const { return list_menu_; }

 public slots:
  // Rebuilds the list from the net with the filters as they are now
  // (MakeNeuronList). Typing into a filter edit takes effect only here.
  void refresh();

  // Puts the captions of "Insert in...", "Stop if..." and "Neuron goes to "
  // back, as Compile and Reset do when they empty the break neuron.
  void resetCaptions();

  // Fills the "goes to" box with the neuron's synapses and the Selected
  // Equation memo with its equation ("N/A" when no neuron has the name).
  void showNeuron(const QString& name);

  // Replaces the Selected Equation memo's text, e.g. with an input queue.
  void showInEquationMemo(const QString& text);

  // Empties the Selected Equation memo and the program line under it, as
  // Compile does: they belonged to the old net.
  void clearEquationMemo();

  // Narrows the list to the neurons named in |names| (|what| says which
  // they are, e.g. "line 12"), with the filters still applying, until
  // showAll().
  void showOnly(const QStringList& names, const QString& what);
  // showOnly() the neurons that the program's line |line| (from 1) made.
  void showOnlyLine(int line);
  void showAll();

  // Asks for the shown statement's line in the program editor.
  void activateStatement();

 signals:
  // The list was rebuilt over a net of |neuronCount| neurons; the progress
  // bar is set back to that range.
  void listRebuilt(int neuronCount);

  // The user asked to see program line |line| (from 1).
  void statementActivated(int line);
  // The list's context menu: watch the neuron in the waveform, or stop.
  void watchRequested(const QString& name);
  void unwatchRequested(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void focusListNeuron(const QModelIndex& index);
  void insertListValueInEdit();
  void sortByColumn(int section);
  void followGoesToEntry(int index);
  void insertValue();
  void readStopValue(const QString& text);

 private:
  QWidget* createControls();
  QGroupBox* createIoNeuronsBox();
  QGroupBox* createFilterBox();
  QGroupBox* createInsertBox();
  QGroupBox* createBreakBox();
  QGroupBox* createGoesToBox();
  QGroupBox* createEquationBox();
  void createList();
  QWidget* createOnlyBar();
  void createListMenu();
  void showListMenu(const QPoint& position);
  QString currentName() const;
  void applyOnly();
  void showStatement(const std::string& neuron);
  NeuronFilter currentFilter() const;
  char decimalSeparator() const;
  // Shows the neuron whose reference the memo has at |position|.
  void followEquationReference(const QPoint& position);

  Session& session_;
  NeuronList list_;
  NeuronListModel* model_ = nullptr;
  bool stop_value_invalid_ = false;

  QTableView* list_view_ = nullptr;
  QCheckBox* input_box_ = nullptr;
  QCheckBox* output_box_ = nullptr;
  QCheckBox* result_box_ = nullptr;
  QCheckBox* reset_box_ = nullptr;
  std::array<QLineEdit*, 3> filter_edits_{};
  std::array<QCheckBox*, 3> negate_boxes_{};
  QCheckBox* non_zero_box_ = nullptr;
  QGroupBox* insert_box_ = nullptr;
  QLineEdit* insert_value_edit_ = nullptr;
  QPushButton* insert_value_button_ = nullptr;
  QGroupBox* break_box_ = nullptr;
  QLineEdit* break_edit_ = nullptr;
  QGroupBox* goes_to_box_ = nullptr;
  QComboBox* goes_to_combo_ = nullptr;
  QPlainTextEdit* equation_memo_ = nullptr;
  QLabel* statement_label_ = nullptr;
  int statement_line_ = 0;
  std::function<QString(int)> line_text_;

  QWidget* only_bar_ = nullptr;
  QLabel* only_label_ = nullptr;
  bool showing_only_ = false;
  std::unordered_set<std::string> only_names_;

  QMenu* list_menu_ = nullptr;
  QAction* watch_action_ = nullptr;
  QAction* unwatch_action_ = nullptr;
  std::function<bool(const QString&)> watched_;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_NEURON_LIST_PANEL_H_
