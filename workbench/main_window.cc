#include "workbench/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <sstream>

#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "workbench/executor_controls.h"
#include "session/cost_report.h"
#include "engine/number_text.h"
#include "session/net_export.h"
#include "session/vcd_writer.h"
#include "workbench/about_box.h"
#include "workbench/edit_commands.h"
#include "workbench/help_window.h"
#include "workbench/line_keys.h"
#include "workbench/options_dialog.h"
#include "workbench/template_menu.h"
#include "workbench/input_channels_window.h"
#include "workbench/input_queues_box.h"
#include "workbench/neuron_list_panel.h"
#include "workbench/notebook_window.h"
#include "workbench/syntax_highlighter.h"
#include "workbench/waveform_panel.h"

namespace veldor {

namespace {

const char kOpenFilter[] =
    "Veldor Files (*.net);;Equation Files (*.equ);;Text Files (*.txt);;"
    "All Files (*.*)";
const char kSaveFilter[] =
    "Veldor Files (*.net);;Equation Files (*.equ);;Text Files (*.txt);;"
    "All Files (*.*)";

enum TabIndex { kEditorTab = 0, kExecutorTab = 1, kEquationsTab = 2 };

// A slice of a run should take about this long: short enough for the
// window to answer at once, long enough that the event loop costs little.
constexpr qint64 kSliceLowMs = 20;
constexpr qint64 kSliceHighMs = 50;
constexpr qint64 kMostBatchesPerSlice = qint64(1) << 30;

// The compiler's messages come while it runs; the window shows them once
// the compile is over, over the state the compile left.
class MessageCollector : public DiagnosticSink {
 public:
  void Report(const std::string& line) override {
    lines << QString::fromStdString(line);
  }
  void Note(const std::string& line) override {
    lines << QString::fromStdString(line);
  }
  QStringList lines;
};

QPlainTextEdit* MakeEditor(const QString& name) {
  auto* editor = new QPlainTextEdit;
  editor->setObjectName(name);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(13);
  editor->setFont(font);
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor->setTabStopDistance(editor->fontMetrics().horizontalAdvance(' ') * 2);
  return editor;
}

int LineNamedIn(const QString& message) {
  static const QRegularExpression at_line("at line (\\d+)");
  const QRegularExpressionMatch match = at_line.match(message);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace

MainWindow::MainWindow(WindowStart start, QWidget* parent)
    : QMainWindow(parent), start_(start), session_(std::make_unique<Session>()) {
  setDefaultPrompts();
  createEditors();
  createExecutorTab();
  createWaveformDock();
  createActions();
  createMenus();
  createStatusBar();
  createObservers();

  run_timer_ = new QTimer(this);
  run_timer_->setInterval(0);
  connect(run_timer_, &QTimer::timeout, this, &MainWindow::runSlice);

  setFileName(tr("NewFile.net"));
  setMinimumSize(571, 396);
  resize(920, 640);
  readSettings();
  tabs_->setCurrentIndex(kExecutorTab);
  showTab(kExecutorTab);
  updateRunActions();
}

MainWindow::~MainWindow() = default;

// --- building the window -------------------------------------------------------

void MainWindow::createEditors() {
  tabs_ = new QTabWidget(this);
  program_editor_ = MakeEditor("EditorArea");
  equation_editor_ = MakeEditor("EquationArea");
  highlighter_ = new SyntaxHighlighter(program_editor_->document());
  line_keys_ = new LineKeyFilter(this);
  program_editor_->installEventFilter(line_keys_);
  equation_editor_->installEventFilter(line_keys_);
  // The program editor's context menu inserts the skeletons of the
  // language's constructs at the caret.
  template_menu_ = new TemplateMenu(program_editor_, this);
  program_editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(program_editor_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    template_menu_->popup(program_editor_->mapToGlobal(at));
  });
  connect(program_editor_, &QPlainTextEdit::cursorPositionChanged, this,
          &MainWindow::showCaretPosition);
  connect(equation_editor_, &QPlainTextEdit::cursorPositionChanged, this,
          &MainWindow::showCaretPosition);
  // A highlighted message line belongs to the text it was found in.
  connect(program_editor_->document(), &QTextDocument::contentsChanged, this,
          [this] { program_editor_->setExtraSelections({}); });
  setCentralWidget(tabs_);
}

void MainWindow::createExecutorTab() {
  auto* page = new QWidget;
  executor_controls_ = new ExecutorControls;

  // What waits in the input channels' queues, under the run parameters.
  // The box brings its own "Input Queues" label.
  auto* queues_place = new QWidget;
  queues_place->setObjectName("InputQueuesPlace");
  auto* queues_layout = new QVBoxLayout(queues_place);
  queues_layout->setContentsMargins(0, 0, 0, 0);
  input_queues_ = new InputQueuesBox(*session_);
  queues_layout->addWidget(input_queues_);
  queues_layout->addStretch(1);
  input_channels_window_ = new InputChannelsWindow(*session_, this);
  input_channels_window_->setWindowFlag(Qt::Window);
  input_channels_window_->hide();
  notebook_window_ = new NotebookWindow([this] { return session_->random().Next(); }, this);
  notebook_window_->hide();
  if (start_ == WindowStart::kDefaults) {
    private_settings_dir_ = std::make_unique<QTemporaryDir>();
    private_settings_ = std::make_unique<QSettings>(
        private_settings_dir_->filePath("options.ini"), QSettings::IniFormat);
    options_dialog_ = new OptionsDialog(*session_, private_settings_.get(), this);
  } else {
    options_dialog_ = new OptionsDialog(*session_, this);
  }
  options_dialog_->setWindowFlag(Qt::Window);
  options_dialog_->setEditors(program_editor_, equation_editor_);
  options_dialog_->hide();
  about_box_ = new AboutBox(this);
  about_box_->hide();
  edit_commands_ = new EditCommands(this, this);
  edit_commands_->setWrappedEditors(program_editor_, equation_editor_);

  auto* left_column = new QWidget;
  left_column->setMaximumWidth(220);
  auto* left = new QVBoxLayout(left_column);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(executor_controls_);
  left->addWidget(queues_place, 1);

  neuron_list_panel_ = new NeuronListPanel(*session_);

  auto* layout = new QHBoxLayout(page);
  layout->addWidget(left_column, 0);
  layout->addWidget(neuron_list_panel_, 1);

  tabs_->addTab(program_editor_, tr("Editor"));
  tabs_->addTab(page, tr("Executor"));
  tabs_->addTab(equation_editor_, tr("Equations"));
  connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::showTab);
}

void MainWindow::createWaveformDock() {
  waveform_panel_ = new WaveformPanel(*session_);
  waveform_dock_ = new QDockWidget(tr("Waveform"), this);
  waveform_dock_->setObjectName("WaveformDock");
  waveform_dock_->setWidget(waveform_panel_);
  addDockWidget(Qt::BottomDockWidgetArea, waveform_dock_);
  waveform_dock_->hide();

  neuron_list_panel_->setWatchQuery(
      [this](const QString& name) { return waveform_panel_->watching(name); });
  neuron_list_panel_->setLineTextSource([this](int line) {
    return program_editor_->document()->findBlockByNumber(line - 1).text();
  });
  connect(neuron_list_panel_, &NeuronListPanel::watchRequested, this,
          &MainWindow::watchNeuron);
  connect(neuron_list_panel_, &NeuronListPanel::unwatchRequested, waveform_panel_,
          &WaveformPanel::unwatch);
  connect(neuron_list_panel_, &NeuronListPanel::statementActivated, this,
          &MainWindow::showProgramLine);
}

void MainWindow::watchNeuron(const QString& name) {
  waveform_panel_->watch(name);
  if (waveform_dock_->isVisible()) return;
  // The Executor tab keeps the room its controls want: the window grows
  // for the dock where the screen allows. Where it does not, the dock
  // takes a few rows and the Executor's controls scroll; the user can drag
  // the dock up to half the window.
  constexpr int kDockWanted = 200, kDockLeast = 150;
  const int executor = tabs_->sizeHint().height() + menuBar()->height() +
                       statusBar()->height();
  // Never past the screen: a window taller than it hides its own status bar.
  const int frame = frameGeometry().height() - geometry().height();
  const int room = screen()->availableGeometry().height() - frame;
  const int wanted = std::min(executor + kDockWanted, room);
  if (height() < wanted && !isMaximized()) resize(width(), wanted);
  waveform_dock_->show();
  const int least = std::max(kDockLeast, height() / 4);
  const int dock = std::clamp(height() - executor, least, std::max(least, height() / 2));
  resizeDocks({waveform_dock_}, {dock}, Qt::Vertical);
}

void MainWindow::showLineNeurons() {
  const int line = program_editor_->textCursor().blockNumber() + 1;
  const Net& net = session_->net();
  QStringList names;
  for (int i = 1; i <= net.neuron_count(); ++i) {
    std::string name = net.NeuronAt(i).name;
    if (net.OriginLineOf(name) == line) names << QString::fromStdString(name);
  }
  neuron_list_panel_->showOnly(names, tr("line %1").arg(line));
  tabs_->setCurrentIndex(kExecutorTab);
}

void MainWindow::createActions() {
  auto make = [this](const QString& text, const QString& tip,
                     const QKeySequence& key) {
    auto* action = new QAction(text, this);
    action->setStatusTip(tip);
    if (!key.isEmpty()) action->setShortcut(key);
    return action;
  };

  new_action_ = make(tr("&New"), tr("Create a new file"), QKeySequence(tr("Ctrl+N")));
  connect(new_action_, &QAction::triggered, this, &MainWindow::newFile);
  open_action_ = make(tr("&Open..."), tr("Open an existing file"), QKeySequence(tr("Ctrl+O")));
  connect(open_action_, &QAction::triggered, this, &MainWindow::open);
  save_action_ = make(tr("&Save"), tr("Save current file"), QKeySequence(tr("Ctrl+S")));
  connect(save_action_, &QAction::triggered, this, &MainWindow::save);
  save_as_action_ = make(tr("Save &As..."), tr("Save current file under a new name"), {});
  connect(save_as_action_, &QAction::triggered, this, &MainWindow::saveAs);
  print_action_ = make(tr("&Print..."), tr("Print current file"), QKeySequence(tr("Ctrl+P")));
  connect(print_action_, &QAction::triggered, this, &MainWindow::print);
  print_setup_action_ = make(tr("P&rint Setup..."), tr("Change printer setup"), {});
  connect(print_setup_action_, &QAction::triggered, this, &MainWindow::printSetup);
  exit_action_ = make(tr("E&xit"), tr("Exit this application"), QKeySequence(tr("Alt+F4")));
  connect(exit_action_, &QAction::triggered, this, &QWidget::close);

  cut_action_ = make(tr("Cu&t"), tr("Delete selected item"), QKeySequence(tr("Ctrl+X")));
  connect(cut_action_, &QAction::triggered, this, [this] { current_editor()->cut(); });
  copy_action_ = make(tr("&Copy"), tr("Copy selected item to clipboard"), QKeySequence(tr("Ctrl+C")));
  connect(copy_action_, &QAction::triggered, this, [this] { current_editor()->copy(); });
  paste_action_ = make(tr("&Paste"), tr("Paste contents of clipboard"), QKeySequence(tr("Ctrl+V")));
  connect(paste_action_, &QAction::triggered, this, [this] { current_editor()->paste(); });
  select_all_action_ = make(tr("Sel. &All"), tr("Select All Text"), QKeySequence(tr("Ctrl+A")));
  connect(select_all_action_, &QAction::triggered, this,
          [this] { current_editor()->selectAll(); });
  word_wrap_action_ = make(tr("&Word Wrap"), tr("Make word wrap editor"), QKeySequence(tr("Ctrl+W")));
  word_wrap_action_->setCheckable(true);
  connect(word_wrap_action_, &QAction::toggled, this, &MainWindow::toggleWordWrap);
  go_to_action_ = make(tr("&Go to..."), tr("Go to line number"), QKeySequence(tr("Ctrl+G")));
  find_action_ = make(tr("&Find..."), tr("Find Text"), QKeySequence(tr("Ctrl+F")));
  find_next_action_ = make(tr("Find Next"), tr("Find Next Text Ocurrence"), QKeySequence(tr("Ctrl+L")));
  replace_action_ = make(tr("&Replace..."), tr("Replace Text"), QKeySequence(tr("Ctrl+H")));
  connect(go_to_action_, &QAction::triggered, edit_commands_, &EditCommands::goToLine);
  connect(find_action_, &QAction::triggered, edit_commands_, &EditCommands::find);
  connect(find_next_action_, &QAction::triggered, edit_commands_, &EditCommands::findNext);
  connect(replace_action_, &QAction::triggered, edit_commands_, &EditCommands::replace);

  compile_action_ = make(tr("&Compile"), tr("Transform Veldor Program in Equations"),
                         QKeySequence(tr("Ctrl+F9")));
  connect(compile_action_, &QAction::triggered, this, &MainWindow::compile);
  execute_action_ = make(tr("&Execute"), tr("Execute Net"), QKeySequence(tr("F9")));
  connect(execute_action_, &QAction::triggered, this, &MainWindow::execute);
  step_action_ = make(tr("&Step"), tr("Make One Calculation Step"), QKeySequence(tr("F7")));
  connect(step_action_, &QAction::triggered, this, &MainWindow::step);
  continue_action_ = make(tr("Con&tinue"), tr("To continue after a Break"), QKeySequence(tr("F8")));
  connect(continue_action_, &QAction::triggered, this, &MainWindow::continueRun);
  reset_action_ = make(tr("&Reset"), tr("Reset All Actual Values"), QKeySequence(tr("Ctrl+F2")));
  connect(reset_action_, &QAction::triggered, this, &MainWindow::reset);
  refresh_action_ = make(tr("R&efresh"), tr("Refresh Neuron List"), QKeySequence(tr("Ctrl+R")));
  connect(refresh_action_, &QAction::triggered, this, &MainWindow::refresh);
  stop_action_ = make(tr("St&op"), tr("Interrupt the running Net; Continue goes on"),
                      QKeySequence(Qt::Key_Escape));
  connect(stop_action_, &QAction::triggered, this, &MainWindow::stopRun);
  notebook_action_ = make(tr("&Notebook..."), tr("Show/Hide Veldor Notebook"), QKeySequence(tr("F10")));
  options_action_ = make(tr("&Options..."), tr("Select Options"), QKeySequence(tr("F11")));
  input_action_ = make(tr("&Input..."), {}, QKeySequence(tr("F12")));
  connect(notebook_action_, &QAction::triggered, this, &MainWindow::toggleNotebook);
  connect(input_action_, &QAction::triggered, this, &MainWindow::toggleInputChannels);
  connect(options_action_, &QAction::triggered, this, &MainWindow::toggleOptions);

  help_file_action_ = make(tr("Help File..."), {}, QKeySequence(tr("F1")));
  connect(help_file_action_, &QAction::triggered, this, &MainWindow::showHelpFile);
  keywords_action_ = make(tr("Keywords..."), {}, QKeySequence(tr("Ctrl+F1")));
  connect(keywords_action_, &QAction::triggered, this, &MainWindow::showKeywords);
  about_action_ = make(tr("&About..."), tr("Show program information"), {});
  connect(about_action_, &QAction::triggered, this, &MainWindow::showAbout);

  show_line_neurons_action_ =
      make(tr("Show &Neurons of This Line"),
           tr("List only the neurons the caret's program line made"),
           QKeySequence(tr("Ctrl+Shift+N")));
  connect(show_line_neurons_action_, &QAction::triggered, this, &MainWindow::showLineNeurons);
}

void MainWindow::createMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(new_action_);
  file->addAction(open_action_);
  file->addAction(save_action_);
  file->addAction(save_as_action_);
  file->addSeparator();
  file->addAction(print_action_);
  file->addAction(print_setup_action_);
  file->addSeparator();
  export_net_action_ = new QAction(tr("Export &Net..."), this);
  export_net_action_->setStatusTip(tr("Write the compiled net as JSON, Graphviz DOT or Matrix Market"));
  connect(export_net_action_, &QAction::triggered, this, &MainWindow::exportNet);
  file->addAction(export_net_action_);
  export_trace_action_ = new QAction(tr("Export &Trace..."), this);
  export_trace_action_->setStatusTip(
      tr("Write what the waveform recorded as a Value Change Dump or CSV"));
  connect(export_trace_action_, &QAction::triggered, this, &MainWindow::exportTrace);
  file->addAction(export_trace_action_);
  file->addSeparator();
  file->addAction(exit_action_);

  edit_menu_ = menuBar()->addMenu(tr("&Edit"));
  edit_menu_->addAction(cut_action_);
  edit_menu_->addAction(copy_action_);
  edit_menu_->addAction(paste_action_);
  edit_menu_->addSeparator();
  edit_menu_->addAction(select_all_action_);
  edit_menu_->addAction(word_wrap_action_);
  edit_menu_->addSeparator();
  edit_menu_->addAction(go_to_action_);
  edit_menu_->addAction(find_action_);
  edit_menu_->addAction(find_next_action_);
  edit_menu_->addAction(replace_action_);

  QMenu* tools = menuBar()->addMenu(tr("&Tools"));
  tools->addAction(compile_action_);
  tools->addAction(execute_action_);
  tools->addSeparator();
  tools->addAction(step_action_);
  tools->addAction(continue_action_);
  tools->addAction(reset_action_);
  tools->addAction(refresh_action_);
  tools->addAction(stop_action_);
  tools->addSeparator();
  tools->addAction(notebook_action_);
  tools->addAction(options_action_);
  tools->addAction(input_action_);
  tools->addSeparator();
  tools->addAction(show_line_neurons_action_);
  costs_action_ = new QAction(tr("&Cost of Each Line..."), this);
  costs_action_->setStatusTip(tr("Show the neurons and synapses each program line made"));
  connect(costs_action_, &QAction::triggered, this, &MainWindow::showCosts);
  tools->addAction(costs_action_);
  tools->addAction(waveform_dock_->toggleViewAction());

  // The program editor's context menu offers the command above its
  // templates.
  QAction* first_template = template_menu_->actions().value(0);
  template_menu_->insertAction(first_template, show_line_neurons_action_);
  template_menu_->insertSeparator(first_template);

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(help_file_action_);
  help->addAction(keywords_action_);
  help->addSeparator();
  help->addAction(about_action_);
}

void MainWindow::createStatusBar() {
  progress_bar_ = new QProgressBar;
  progress_bar_->setObjectName("ProgressBar");
  progress_bar_->setFixedWidth(81);
  progress_bar_->setRange(0, 100);
  progress_bar_->setValue(0);
  progress_bar_->setTextVisible(false);
  progress_bar_->setStatusTip(tr("Shows Progress Status of Compilation"));

  auto make_panel = [](const QString& name, int width) {
    auto* panel = new QLabel(" ");
    panel->setObjectName(name);
    panel->setMinimumWidth(width);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
  };
  help_panel_ = make_panel("HelpPanel", 210);
  iteration_panel_ = make_panel("IterationPanel", 62);
  network_panel_ = make_panel("NetworkPanel", 170);

  statusBar()->addWidget(progress_bar_);
  statusBar()->addWidget(help_panel_, 1);
  statusBar()->addPermanentWidget(iteration_panel_);
  statusBar()->addPermanentWidget(network_panel_);
}

void MainWindow::createObservers() {
  SessionObservers observers;
  observers.help_text = [this](const std::string& text) {
    setHelpText(QString::fromStdString(text));
    // Outside a slice no events are handled until the command ends, so the
    // word would never be seen without a repaint here.
    if (!in_slice_) help_panel_->repaint();
  };
  observers.progress_reset = [this](int maximum) {
    progress_maximum_ = maximum > 0 ? maximum : 0;
    progress_value_ = 0;
  };
  observers.progress_step = [this] {
    // The bar starts over once it is full, as a long run passes its range.
    progress_value_ = progress_value_ >= progress_maximum_ ? 0 : progress_value_ + 1;
  };
  observers.refresh_list = [this] { list_dirty_ = true; };
  observers.iteration_shown = [this](int counter) {
    iteration_text_ = tr("Iter: %1").arg(counter);
  };
  observers.run_cleared = [this] {
    iteration_text_.clear();
    neuron_list_panel_->resetCaptions();
    waveform_panel_->clearRecording();
  };
  observers.network_text = [this](const std::string& text) {
    network_text_ = QString::fromStdString(text);
  };
  observers.equation_line = [this](const std::string& line) {
    listing_ << QString::fromStdString(line);
  };
  observers.iteration_reached = [this](int counter) { waveform_panel_->record(counter); };
  session_->set_observers(std::move(observers));
}

void MainWindow::setDefaultPrompts() {
  prompts_.confirm = [this](const QString& question) {
    return QMessageBox::question(this, windowTitle(), question,
                                 QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  prompts_.inform = [this](const QString& text) {
    QMessageBox::information(this, windowTitle(), text);
  };
  prompts_.fail = [this](const QString& text) {
    QMessageBox::critical(this, windowTitle(), text);
  };
  prompts_.open_file_name = [this](const QString& filter) {
    return QFileDialog::getOpenFileName(this, tr("Open"), {}, filter);
  };
  prompts_.save_file_name = [this](const QString& filter) {
    return QFileDialog::getSaveFileName(this, tr("Save As"), {}, filter);
  };
}

void MainWindow::readSettings() {
  if (start_ == WindowStart::kDefaults) return;
  QSettings settings;
  const QByteArray geometry = settings.value("geometry").toByteArray();
  if (!geometry.isEmpty()) restoreGeometry(geometry);
}

void MainWindow::writeSettings() {
  if (start_ == WindowStart::kDefaults) return;
  QSettings settings;
  settings.setValue("geometry", saveGeometry());
}

// --- the current editor and the status bar ---------------------------------------

QPlainTextEdit* MainWindow::current_editor() const {
  return current_ == EditorKind::kProgram ? program_editor_ : equation_editor_;
}

void MainWindow::showTab(int index) {
  const bool editing = index != kExecutorTab;
  if (index == kEditorTab) current_ = EditorKind::kProgram;
  if (index == kEquationsTab) current_ = EditorKind::kEquation;
  // The clipboard keys must not reach an editor the user cannot see.
  edit_menu_->setEnabled(editing);
  if (edit_commands_) edit_commands_->setCurrentEditor(editing ? current_editor() : nullptr);
  for (QAction* action : edit_menu_->actions()) action->setEnabled(editing);
  word_wrap_action_->setChecked(current_editor()->lineWrapMode() !=
                                QPlainTextEdit::NoWrap);
  if (editing) showCaretPosition();
}

void MainWindow::showCaretPosition() {
  QPlainTextEdit* editor = current_editor();
  // A caret that moves in the editor out of sight is not the one to show.
  QObject* from = sender();
  if ((from == program_editor_ || from == equation_editor_) && from != editor) return;
  const QTextCursor cursor = editor->textCursor();
  const QTextDocument* document = editor->document();
  int lines = document->blockCount();
  if (lines > 0 && document->lastBlock().text().isEmpty()) --lines;
  setHelpText(tr("Line: %1/%2 Col: %3/%4")
                  .arg(cursor.blockNumber() + 1)
                  .arg(lines + 1)
                  .arg(cursor.positionInBlock())
                  .arg(cursor.block().text().size()));
}

void MainWindow::toggleWordWrap(bool on) {
  current_editor()->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth
                                       : QPlainTextEdit::NoWrap);
}

void MainWindow::showNotAvailable() {
  auto* action = qobject_cast<QAction*>(sender());
  const QString name = action ? action->text().remove('&').remove("...") : QString();
  setHelpText(tr("%1: not available yet").arg(name));
}

void MainWindow::setHelpText(const QString& text) {
  help_text_ = text;
  help_panel_->setText(text.isEmpty() ? QStringLiteral(" ") : text);
}

bool MainWindow::event(QEvent* event) {
  // Hints go to the help panel and leave it to what it showed before, so a
  // compile message or a progress word outlives a passing mouse.
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    help_panel_->setText(!tip.isEmpty() ? tip
                         : help_text_.isEmpty() ? QStringLiteral(" ")
                                                : help_text_);
    return true;
  }
  return QMainWindow::event(event);
}

void MainWindow::flushPanels() {
  iteration_panel_->setText(iteration_text_.isEmpty() ? QStringLiteral(" ")
                                                      : iteration_text_);
  network_panel_->setText(network_text_.isEmpty() ? QStringLiteral(" ")
                                                  : network_text_);
  progress_bar_->setRange(0, progress_maximum_);
  progress_bar_->setValue(progress_value_);
  waveform_panel_->updatePlot();
  if (list_dirty_) {
    list_dirty_ = false;
    neuron_list_panel_->refresh();
    input_queues_->refresh();
  }
}

// The Input and Notebook commands show their window, or hide it when it is
// shown.
void MainWindow::toggleInputChannels() {
  input_channels_window_->setVisible(!input_channels_window_->isVisible());
  if (input_channels_window_->isVisible()) input_channels_window_->raise();
}

void MainWindow::toggleOptions() {
  options_dialog_->setVisible(!options_dialog_->isVisible());
  if (options_dialog_->isVisible()) options_dialog_->raise();
}

bool MainWindow::WriteNetFile(const QString& file, const QString& format, QString* error) {
  std::ostringstream text;
  if (format == "json") {
    WriteJson(session_->net(), text);
  } else if (format == "dot") {
    WriteDot(session_->net(), text);
  } else {
    WriteMatrixMarket(session_->net(), text);
  }
  // Written beside the name and renamed onto it: a failed write leaves an
  // old file as it was.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) {
    *error = out.errorString();
    return false;
  }
  const std::string bytes = text.str();
  out.write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (!out.commit()) {
    *error = out.errorString();
    return false;
  }
  return true;
}

// The trace is the waveform's recording: the watched neurons over the
// iterations it keeps, values as doubles.
bool MainWindow::WriteTraceFile(const QString& file, const QString& format, QString* error) {
  const WaveformRecording& recording = waveform_panel_->recording();
  if (recording.size() == 0 || recording.traces().empty()) {
    *error = tr("nothing recorded: watch neurons in the waveform and run");
    return false;
  }
  std::vector<std::string> names;
  for (const WaveformRecording::Trace& trace : recording.traces()) names.push_back(trace.name);
  auto values_at = [&](std::size_t position) {
    std::vector<extended> values;
    for (const WaveformRecording::Trace& trace : recording.traces()) {
      values.push_back(static_cast<extended>(recording.ValueAt(trace, position)));
    }
    return values;
  };
  std::ostringstream text;
  if (format == "vcd") {
    const std::string date =
        QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    VcdWriter vcd(text, date, "net", names, values_at(0));
    for (std::size_t p = 1; p < recording.size(); ++p) {
      vcd.Iteration(recording.CounterAt(p), values_at(p));
    }
    vcd.End(recording.CounterAt(recording.size() - 1));
  } else {
    text << "iter";
    for (const std::string& name : names) text << ',' << name;
    text << '\n';
    for (std::size_t p = 0; p < recording.size(); ++p) {
      text << recording.CounterAt(p);
      for (const extended v : values_at(p)) text << ',' << GeneralForm(v, '.');
      text << '\n';
    }
  }
  QSaveFile out(file);
  const std::string bytes = text.str();
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !out.commit()) {
    *error = out.errorString();
    return false;
  }
  return true;
}

void MainWindow::exportTrace() {
  const QString vcd = tr("Value Change Dump (*.vcd)"), csv = tr("CSV (*.csv)");
  QString filter = vcd;
  const QString file = QFileDialog::getSaveFileName(this, tr("Export Trace"), QString(),
                                                    vcd + ";;" + csv, &filter);
  if (file.isEmpty()) return;
  QString error;
  if (!WriteTraceFile(file, filter == csv ? "csv" : "vcd", &error)) {
    QMessageBox::warning(this, windowTitle(), tr("Cannot write %1: %2").arg(file, error));
  }
}

// The net as veldorc export writes it; the format follows the chosen filter.
void MainWindow::exportNet() {
  if (!session_->compiled()) {
    QMessageBox::information(this, windowTitle(), tr("Compile it first"));
    return;
  }
  const QString json = tr("JSON (*.json)"), dot = tr("Graphviz DOT (*.dot)"),
                mtx = tr("Matrix Market (*.mtx)");
  QString filter = json;
  const QString file = QFileDialog::getSaveFileName(this, tr("Export Net"), QString(),
                                                    json + ";;" + dot + ";;" + mtx, &filter);
  if (file.isEmpty()) return;
  const QString format = filter == dot ? "dot" : filter == mtx ? "mtx" : "json";
  QString error;
  if (!WriteNetFile(file, format, &error)) {
    QMessageBox::warning(this, windowTitle(), tr("Cannot write %1: %2").arg(file, error));
  }
}

// The table veldorc cost prints, for the net compiled last.
void MainWindow::showCosts() {
  auto* dialog = findChild<QDialog*>("CostDialog");
  if (dialog == nullptr) {
    dialog = new QDialog(this);
    dialog->setObjectName("CostDialog");
    dialog->setWindowTitle(tr("Cost of Each Line"));
    auto* text = new QPlainTextEdit(dialog);
    text->setObjectName("CostTable");
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    dialog->resize(640, 420);
  }
  QStringList lines;
  if (session_->compiled()) {
    for (const std::string& line : CostTable(CountCosts(session_->net()))) {
      lines << QString::fromStdString(line);
    }
  } else {
    lines << tr("Compile it first");
  }
  dialog->findChild<QPlainTextEdit*>("CostTable")->setPlainText(lines.join('\n'));
  dialog->show();
  dialog->raise();
}

void MainWindow::showAbout() {
  about_box_->show();
  about_box_->raise();
}

void MainWindow::toggleNotebook() {
  notebook_window_->setVisible(!notebook_window_->isVisible());
  if (notebook_window_->isVisible()) notebook_window_->raise();
}

// --- file commands -----------------------------------------------------------------

void MainWindow::setFileName(const QString& name) {
  file_name_ = name;
  setWindowTitle(name);
}

bool MainWindow::readFile(const QString& name, QString* text) {
  QFile file(name);
  if (!QFileInfo(name).isFile()) {
    prompts_.fail(tr("Cannot open file \"%1\": it does not exist.")
                      .arg(QDir::toNativeSeparators(name)));
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    prompts_.fail(tr("Cannot read file \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(name), file.errorString()));
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    prompts_.fail(tr("Cannot read file \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(name), file.errorString()));
    return false;
  }
  if (bytes.contains('\0')) {
    prompts_.fail(tr("\"%1\" is not a text file.").arg(QDir::toNativeSeparators(name)));
    return false;
  }
  QString read = QString::fromUtf8(bytes);
  read.replace("\r\n", "\n");
  // Every line is written with its line end; the last one ends no line.
  if (read.endsWith('\n')) read.chop(1);
  *text = read;
  return true;
}

bool MainWindow::writeFile(const QString& name, QPlainTextEdit* editor) {
  // QSaveFile writes beside the old file and renames at commit, so a
  // failed write leaves the old file as it was.
  // A file without write permission stays as it is, also for a user whom
  // the system would let replace it.
  const QFileInfo existing(name);
  if (existing.exists() &&
      !(existing.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                  QFileDevice::WriteOther))) {
    prompts_.fail(tr("Cannot write file \"%1\": it is read-only.")
                      .arg(QDir::toNativeSeparators(name)));
    return false;
  }
  QSaveFile file(name);
  QString text = editor->toPlainText();
  if (!text.isEmpty()) text += '\n';
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 ||
      !file.commit()) {
    prompts_.fail(tr("Cannot write file \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(name), file.errorString()));
    return false;
  }
  editor->document()->setModified(false);
  return true;
}

void MainWindow::loadInto(QPlainTextEdit* editor, const QString& text) {
  editor->setPlainText(text);
  editor->document()->setModified(false);
  // The templates number their names afresh for every new program.
  if (editor == program_editor_) template_menu_->resetCounters();
}

bool MainWindow::maybeSave(EditorKind kind, const QString& question) {
  QPlainTextEdit* editor =
      kind == EditorKind::kProgram ? program_editor_ : equation_editor_;
  if (!editor->document()->isModified()) return true;
  if (!prompts_.confirm(question)) return true;
  const QString name = prompts_.save_file_name(tr(kSaveFilter));
  // A cancelled dialog only skips the saving; a failed write keeps the text.
  if (name.isEmpty()) return true;
  return writeFile(name, editor);
}

void MainWindow::newFile() {
  if (!maybeSave(current_, tr("Save Changes?"))) return;
  loadInto(current_editor(), {});
  untitled_ = true;
  setFileName(tr("NewFile.txt"));
}

void MainWindow::open() {
  if (!maybeSave(current_, tr("Save Changes?"))) return;
  const QString name = prompts_.open_file_name(tr(kOpenFilter));
  if (name.isEmpty()) return;
  QString text;
  if (!readFile(name, &text)) return;
  loadInto(current_editor(), text);
  untitled_ = false;
  setFileName(QFileInfo(name).absoluteFilePath());
  showCaretPosition();
}

bool MainWindow::save() {
  if (untitled_) return saveAs();
  if (!writeFile(file_name_, current_editor())) return false;
  untitled_ = false;
  return true;
}

bool MainWindow::saveAs() {
  const QString name = prompts_.save_file_name(tr(kSaveFilter));
  if (name.isEmpty()) return false;
  if (!writeFile(name, current_editor())) return false;
  setFileName(name);
  untitled_ = false;
  return true;
}

bool MainWindow::LoadStartFile(const QString& name) {
  const bool program = name.endsWith("NET", Qt::CaseInsensitive);
  QString text;
  if (!readFile(name, &text)) return false;
  untitled_ = false;
  if (program) {
    loadInto(program_editor_, text);
    setFileName(name);
  } else {
    loadInto(equation_editor_, text);
  }
  showCaretPosition();
  return true;
}

void MainWindow::print() {
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  QPrintDialog dialog(printer_.get(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  QTextDocument document;
  document.setPlainText(current_editor()->toPlainText());
  document.print(printer_.get());
}

void MainWindow::printSetup() {
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  QPageSetupDialog dialog(printer_.get(), this);
  dialog.exec();
}

bool MainWindow::maybeEndComputation() {
  if (session_->iteration() == 0) return true;
  return prompts_.confirm(tr("Are you sure you want to end computation?"));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!maybeEndComputation() ||
      !maybeSave(EditorKind::kProgram, tr("Save Program Changes?")) ||
      !maybeSave(EditorKind::kEquation, tr("Save Equation Changes?"))) {
    event->ignore();
    return;
  }
  run_timer_->stop();
  running_ = false;
  writeSettings();
  if (help_window_) help_window_->close();
  event->accept();
}

// --- compile and execution control ----------------------------------------------------

void MainWindow::compile() {
  if (running_) return;
  MessageCollector messages;
  listing_.clear();
  equation_editor_->clear();
  program_editor_->setExtraSelections({});
  progress_maximum_ = program_editor_->document()->blockCount();
  const std::vector<std::string> lines =
      SplitLines(program_editor_->toPlainText().toStdString());
  session_->Compile(lines, messages);
  waveform_panel_->bindToNet();
  // Another program's net lacks some watched names: they are dropped, and
  // the help panel says which. A failed compile's net is no measure.
  const QStringList dropped =
      session_->compiled() ? waveform_panel_->dropUnbound() : QStringList();
  loadInto(equation_editor_, listing_.join('\n'));
  listing_.clear();
  executor_controls_->MendZeroes();
  flushPanels();
  if (!dropped.isEmpty())
    setHelpText(tr("Not in the net, no longer watched: %1").arg(dropped.join(", ")));
  showCompileMessages(messages.lines);
}

void MainWindow::showCompileMessages(const QStringList& messages) {
  if (messages.isEmpty()) return;
  for (const QString& message : messages) {
    if (const int line = LineNamedIn(message); line > 0) {
      showProgramLine(line);
      break;
    }
  }
  setHelpText(messages.first());
  prompts_.inform(messages.join('\n'));
}

void MainWindow::showProgramLine(int line) {
  tabs_->setCurrentIndex(kEditorTab);
  const QTextBlock block =
      program_editor_->document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  program_editor_->setTextCursor(cursor);
  program_editor_->centerCursor();
  QTextEdit::ExtraSelection mark;
  mark.format.setBackground(QColor(255, 220, 200));
  mark.format.setProperty(QTextFormat::FullWidthSelection, true);
  mark.cursor = cursor;
  program_editor_->setExtraSelections({mark});
  program_editor_->setFocus();
}

bool MainWindow::applyRunParameters() {
  // The panel hands a valid "Stop if" value to the session as it is typed;
  // a text that is no number stops the command here.
  if (neuron_list_panel_->stopValueInvalid()) {
    const auto* edit = neuron_list_panel_->findChild<QLineEdit*>("BreakEdit");
    prompts_.fail(tr("'%1' is not a valid floating point value")
                      .arg(edit ? edit->text() : QString()));
    return false;
  }
  session_->set_iteration_step(executor_controls_->iteration_step());
  session_->set_max_iteration(executor_controls_->max_iteration());
  return true;
}

void MainWindow::step() {
  if (running_ || !applyRunParameters()) return;
  waveform_panel_->bindToNet();
  const RunResult result = session_->Step();
  flushPanels();
  if (result == RunResult::kNotCompiled) {
    prompts_.inform(QString::fromUtf8(kCompileFirstText.data(),
                                      kCompileFirstText.size()));
  }
}

void MainWindow::execute() {
  if (running_ || !applyRunParameters()) return;
  if (session_->StartExecute() == RunResult::kNotCompiled) {
    prompts_.inform(QString::fromUtf8(kCompileFirstText.data(),
                                      kCompileFirstText.size()));
    return;
  }
  startSlices();
}

void MainWindow::continueRun() {
  if (running_ || !applyRunParameters()) return;
  if (session_->StartContinue() == RunResult::kNotCompiled) {
    prompts_.inform(QString::fromUtf8(kCompileFirstText.data(),
                                      kCompileFirstText.size()));
    return;
  }
  startSlices();
}

void MainWindow::startSlices() {
  waveform_panel_->bindToNet();
  flushPanels();
  running_ = true;
  slice_batches_ = 1;
  updateRunActions();
  run_timer_->start();
}

void MainWindow::runSlice() {
  // The fields count from the next slice if the user changes them meanwhile.
  if (!applyRunParameters()) {
    endRun(RunResult::kInterrupted);
    return;
  }
  QElapsedTimer clock;
  clock.start();
  in_slice_ = true;
  const RunResult result = session_->RunBatches(slice_batches_);
  in_slice_ = false;
  const qint64 spent = clock.elapsed();
  if (spent < kSliceLowMs && slice_batches_ < kMostBatchesPerSlice) {
    slice_batches_ *= 2;
  } else if (spent > kSliceHighMs && slice_batches_ > 1) {
    slice_batches_ /= 2;
  }
  flushPanels();
  if (result != RunResult::kPaused) endRun(result);
}

void MainWindow::stopRun() {
  if (!running_) return;
  // Between two slices the session is at a batch boundary, just where
  // RequestStop would have left it, so ending the slices is enough.
  list_dirty_ = true;
  setHelpText(tr("Interrupted at Iter: %1; Continue goes on")
                  .arg(session_->iteration()));
  flushPanels();
  endRun(RunResult::kInterrupted);
}

void MainWindow::endRun(RunResult result) {
  run_timer_->stop();
  running_ = false;
  updateRunActions();
  emit runEnded(result);
}

void MainWindow::updateRunActions() {
  for (QAction* action : {compile_action_, execute_action_, step_action_,
                          continue_action_, reset_action_}) {
    action->setEnabled(!running_);
  }
  stop_action_->setEnabled(running_);
}

void MainWindow::reset() {
  if (running_) return;
  if (!prompts_.confirm(tr("Are you sure you want to reset computation?"))) return;
  session_->Reset();
  flushPanels();
}

void MainWindow::refresh() {
  list_dirty_ = true;
  flushPanels();
}

// --- help ---------------------------------------------------------------------------

void MainWindow::showHelpFile() {
  if (!help_window_) help_window_ = new HelpWindow(this);
  help_window_->ShowTopic("panelsmenupage");
  help_window_->show();
  help_window_->raise();
}

void MainWindow::showKeywords() {
  if (!help_window_) help_window_ = new HelpWindow(this);
  help_window_->ShowTopic("referencepage");
  help_window_->show();
  help_window_->raise();
}

}  // namespace veldor
