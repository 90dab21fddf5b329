#include "workbench/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

#include "workbench/about_box.h"
#include "workbench/code_editor.h"
#include "workbench/cost_dialog.h"
#include "workbench/document.h"
#include "workbench/edit_commands.h"
#include "workbench/executor_commands.h"
#include "workbench/executor_controls.h"
#include "workbench/export_commands.h"
#include "workbench/file_commands.h"
#include "workbench/fixed_font.h"
#include "workbench/help_window.h"
#include "workbench/input_channels_window.h"
#include "workbench/input_queues_box.h"
#include "workbench/line_keys.h"
#include "workbench/neuron_list_panel.h"
#include "workbench/notebook_window.h"
#include "workbench/options_dialog.h"
#include "workbench/profile_dialog.h"
#include "workbench/syntax_highlighter.h"
#include "workbench/template_menu.h"
#include "workbench/waveform_panel.h"
#include "workbench/why_waiting_dialog.h"

namespace veldor {

namespace {

// The values are page indexes of tabs_, so they must follow the order of the addTab calls in
// createExecutorTab.
enum TabIndex { kEditorTab = 0, kExecutorTab = 1, kEquationsTab = 2 };

// The editors' common look, on |editor|, which is named |name|.
template <typename Editor>
Editor* MakeEditor(const QString& name) {
  auto* editor = new Editor;
  editor->setObjectName(name);
  editor->setFont(FixedFont(13));
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor->setTabStopDistance(editor->fontMetrics().horizontalAdvance(' ') * 2);
  return editor;
}

// Shows |window| on top, or hides it when it is shown; returns whether it
// is shown.
bool ToggleShown(QWidget* window) {
  window->setVisible(!window->isVisible());
  if (window->isVisible()) window->raise();
  return window->isVisible();
}

}  // namespace

MainWindow::MainWindow(WindowStart start, QWidget* parent)
    : MainWindow(start, CompileFunction(), parent) {}

MainWindow::MainWindow(WindowStart start, CompileFunction compile, QWidget* parent)
    : QMainWindow(parent),
      start_(start),
      session_(compile ? std::make_unique<Session>(std::move(compile))
                       : std::make_unique<Session>()) {
  prompts_ = DefaultPrompts(this);
  createEditors();
  createExecutorTab();
  createWaveformDock();
  createStatusBar();
  createCommands();
  createActions();
  createMenus();
  updateCaption();
  setMinimumSize(571, 396);
  resize(920, 690);
  readSettings();
  tabs_->setCurrentIndex(kExecutorTab);
  showTab(kExecutorTab);
  updateRunActions();
}

MainWindow::~MainWindow() = default;

QPlainTextEdit* MainWindow::program_editor() const { return program_editor_; }

// --- building the window -------------------------------------------------------

void MainWindow::createEditors() {
  tabs_ = new QTabWidget(this);
  program_editor_ = MakeEditor<CodeEditor>("EditorArea");
  equation_editor_ = MakeEditor<QPlainTextEdit>("EquationArea");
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

  auto* left_column = new QWidget;
  left_column->setMaximumWidth(220);
  auto* left = new QVBoxLayout(left_column);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(executor_controls_);
  left->addWidget(queues_place, 1);

  neuron_list_panel_ = new NeuronListPanel(*session_);
  connect(input_queues_, &InputQueuesBox::queueShown, neuron_list_panel_,
          &NeuronListPanel::showInEquationMemo);

  auto* layout = new QHBoxLayout(page);
  layout->addWidget(left_column, 0);
  layout->addWidget(neuron_list_panel_, 1);

  tabs_->addTab(program_editor_, tr("Editor"));
  tabs_->addTab(page, tr("Executor"));
  tabs_->addTab(equation_editor_, tr("Equations"));
  connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::showTab);
}

// Joins the neuron list with the waveform: the list asks through a callback whether a name is
// watched, and its requests come back as signals. The watch request goes through watchNeuron,
// which also opens the dock, while the unwatch request goes straight to the panel.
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
  neuron_list_panel_->showOnlyLine(program_editor_->textCursor().blockNumber() + 1);
  tabs_->setCurrentIndex(kExecutorTab);
}

// The commands that act on the editors' texts and on what the session
// holds; the actions of createActions() call them.
void MainWindow::createCommands() {
  edit_commands_ = new EditCommands(this, this);
  edit_commands_->setWrappedEditors(program_editor_, equation_editor_);
  connect(edit_commands_, &EditCommands::helpText, this, &MainWindow::setHelpText);
  edit_commands_->set_error_shower([this](const QString& text) { prompts_.fail(text); });

  file_commands_ = new FileCommands(program_editor_, equation_editor_,
                                    notebook_window_->editor(), prompts_, this);
  connect(file_commands_, &FileCommands::captionChanged, this, &MainWindow::updateCaption);
  connect(file_commands_, &FileCommands::newProgram, template_menu_,
          &TemplateMenu::resetCounters);
  connect(file_commands_, &FileCommands::opened, this, &MainWindow::showOpened);
  file_commands_->followFocus(notebook_window_);

  export_commands_ = new ExportCommands(*session_, waveform_panel_->recording(), this);

  executor_commands_ = new ExecutorCommands(
      *session_,
      {program_editor_, executor_controls_, neuron_list_panel_, waveform_panel_, input_queues_,
       input_channels_window_, progress_bar_, help_panel_, iteration_panel_, network_panel_},
      *file_commands_, prompts_, this);
  connect(executor_commands_, &ExecutorCommands::helpText, this, &MainWindow::setHelpText);
  // A breakpoint on a line that holds no code would never be reached.
  connect(executor_commands_, &ExecutorCommands::compiled, this, [this] {
    program_editor_->keepBreakpointsWhere(
        [this](const QTextBlock& block) { return highlighter_->HoldsCode(block); });
  });
  connect(executor_commands_, &ExecutorCommands::programLineNamed, this,
          &MainWindow::showProgramLine);
  connect(executor_commands_, &ExecutorCommands::runningChanged, this,
          &MainWindow::updateRunActions);
  connect(executor_commands_, &ExecutorCommands::runEnded, this, &MainWindow::runEnded);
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
  connect(new_action_, &QAction::triggered, file_commands_, &FileCommands::newFile);
  open_action_ = make(tr("&Open..."), tr("Open an existing file"), QKeySequence(tr("Ctrl+O")));
  connect(open_action_, &QAction::triggered, file_commands_, &FileCommands::open);
  save_action_ = make(tr("&Save"), tr("Save current file"), QKeySequence(tr("Ctrl+S")));
  connect(save_action_, &QAction::triggered, file_commands_, &FileCommands::save);
  save_as_action_ = make(tr("Save &As..."), tr("Save current file under a new name"), {});
  connect(save_as_action_, &QAction::triggered, file_commands_, &FileCommands::saveAs);
  print_action_ = make(tr("&Print..."), tr("Print current file"), QKeySequence(tr("Ctrl+P")));
  connect(print_action_, &QAction::triggered, file_commands_, &FileCommands::print);
  print_setup_action_ = make(tr("P&rint Setup..."), tr("Change printer setup"), {});
  connect(print_setup_action_, &QAction::triggered, file_commands_, &FileCommands::printSetup);
  exit_action_ = make(tr("E&xit"), tr("Exit this application"), QKeySequence(tr("Alt+F4")));
  connect(exit_action_, &QAction::triggered, this, &QWidget::close);
  export_net_action_ = make(tr("Export &Net..."),
                            tr("Write the compiled net as JSON, Graphviz DOT or Matrix Market"), {});
  connect(export_net_action_, &QAction::triggered, export_commands_, &ExportCommands::exportNet);
  export_trace_action_ = make(tr("Export &Trace..."),
                              tr("Write what the waveform recorded as a Value Change Dump or CSV"),
                              {});
  connect(export_trace_action_, &QAction::triggered, export_commands_,
          &ExportCommands::exportTrace);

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
  connect(compile_action_, &QAction::triggered, executor_commands_, &ExecutorCommands::compile);
  execute_action_ = make(tr("&Execute"), tr("Execute Net"), QKeySequence(tr("F9")));
  connect(execute_action_, &QAction::triggered, executor_commands_, &ExecutorCommands::execute);
  step_action_ = make(tr("&Step"), tr("Make One Calculation Step"), QKeySequence(tr("F7")));
  connect(step_action_, &QAction::triggered, executor_commands_, &ExecutorCommands::step);
  continue_action_ = make(tr("Con&tinue"), tr("To continue after a Break"), QKeySequence(tr("F8")));
  connect(continue_action_, &QAction::triggered, executor_commands_, &ExecutorCommands::continueRun);
  reset_action_ = make(tr("&Reset"), tr("Reset All Actual Values"), QKeySequence(tr("Ctrl+F2")));
  connect(reset_action_, &QAction::triggered, executor_commands_, &ExecutorCommands::reset);
  refresh_action_ = make(tr("R&efresh"), tr("Refresh Neuron List"), QKeySequence(tr("Ctrl+R")));
  connect(refresh_action_, &QAction::triggered, executor_commands_, &ExecutorCommands::refresh);
  stop_action_ = make(tr("St&op"), tr("Interrupt the running Net; Continue goes on"),
                      QKeySequence(Qt::Key_Escape));
  connect(stop_action_, &QAction::triggered, executor_commands_, &ExecutorCommands::stopRun);
  step_statement_action_ = make(tr("Step Statement"), tr("Run until a statement starts or ends"),
                                QKeySequence(tr("Shift+F7")));
  connect(step_statement_action_, &QAction::triggered, executor_commands_,
          &ExecutorCommands::stepStatement);
  run_to_line_action_ = make(tr("Run to Line"),
                             tr("Run until a statement on the caret's program line starts"),
                             QKeySequence(tr("Ctrl+F8")));
  connect(run_to_line_action_, &QAction::triggered, executor_commands_,
          &ExecutorCommands::runToCaretLine);
  why_waiting_action_ = make(tr("Why is it waiting?"),
                             tr("List the running statements and what each waits for"), {});
  connect(why_waiting_action_, &QAction::triggered, this, &MainWindow::showWhyWaiting);
  profile_action_ = make(tr("Profile of Each Line..."),
                         tr("Show how many iterations the statements of each line ran"), {});
  connect(profile_action_, &QAction::triggered, this, &MainWindow::showLineProfile);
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
  costs_action_ = make(tr("&Cost of Each Line..."),
                       tr("Show the neurons and synapses each program line made"), {});
  connect(costs_action_, &QAction::triggered, this, &MainWindow::showCosts);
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
  file->addAction(export_net_action_);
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
  tools->addAction(step_statement_action_);
  tools->addAction(run_to_line_action_);
  tools->addAction(why_waiting_action_);
  tools->addAction(profile_action_);
  tools->addSeparator();
  tools->addAction(notebook_action_);
  tools->addAction(options_action_);
  tools->addAction(input_action_);
  tools->addSeparator();
  tools->addAction(show_line_neurons_action_);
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

  // The file keys work in the Notebook's window too, on its text.
  notebook_window_->addActions({new_action_, open_action_, save_action_, save_as_action_});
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
  // The stretch of 1 gives the help panel all the width that the bar and the two permanent panels
  // on the right leave over.
  statusBar()->addWidget(help_panel_, 1);
  statusBar()->addPermanentWidget(iteration_panel_);
  statusBar()->addPermanentWidget(network_panel_);
}

// QSettings without arguments uses the organization and application names that main() sets, so
// these must be set before the window is made. With nothing stored, the size from the constructor
// stays.
void MainWindow::readSettings() {
  if (start_ == WindowStart::kDefaults) return;
  QSettings settings;
  const QByteArray geometry = settings.value("geometry").toByteArray();
  if (!geometry.isEmpty()) restoreGeometry(geometry);
}

// Called from closeEvent once the close is certain. The default start returns early, as in
// readSettings, so such a session leaves the remembered place alone.
void MainWindow::writeSettings() {
  if (start_ == WindowStart::kDefaults) return;
  QSettings settings;
  settings.setValue("geometry", saveGeometry());
}

// --- the current editor and the status bar ---------------------------------------

QPlainTextEdit* MainWindow::current_editor() const {
  return file_commands_->document(file_commands_->current()).editor();
}

bool MainWindow::running() const { return executor_commands_->running(); }

MainWindow::EditorKind MainWindow::current_editor_kind() const {
  return file_commands_->current();
}

const EditorDocument& MainWindow::document(EditorKind kind) const {
  return file_commands_->document(kind);
}

void MainWindow::showTab(int index) {
  const bool editing = index != kExecutorTab;
  if (index == kEditorTab) setCurrentEditor(EditorKind::kProgram);
  if (index == kEquationsTab) setCurrentEditor(EditorKind::kEquation);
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
  setHelpText(CaretPositionText(*editor));
}

void MainWindow::toggleWordWrap(bool on) {
  current_editor()->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth
                                       : QPlainTextEdit::NoWrap);
}

// Keeps the text in help_text_ as well as showing it. event() needs that copy to put the panel
// back after a status tip has covered it.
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
    // The event ends here. QMainWindow would show the tip as a temporary message in the status
    // bar, which hides the panels while it stands.
    return true;
  }
  return QMainWindow::event(event);
}

void MainWindow::toggleInputChannels() { ToggleShown(input_channels_window_); }

void MainWindow::toggleOptions() { ToggleShown(options_dialog_); }

// The table veldorc cost prints, for the net compiled last.
void MainWindow::showCosts() {
  if (!cost_dialog_) cost_dialog_ = new CostDialog(this);
  cost_dialog_->showCostsOf(*session_);
}

// The running statements, as veldorc run --why lists them; a row leads to
// its line.
void MainWindow::showWhyWaiting() {
  if (!why_waiting_dialog_) {
    why_waiting_dialog_ = new WhyWaitingDialog(this);
    connect(why_waiting_dialog_, &WhyWaitingDialog::lineChosen, this, [this](int line) {
      tabs_->setCurrentIndex(kEditorTab);
      MarkLine(*program_editor_, line);
    });
  }
  why_waiting_dialog_->showRunOf(*session_);
}

// The table veldorc profile prints, for the run so far.
void MainWindow::showLineProfile() {
  if (!profile_dialog_) profile_dialog_ = new ProfileDialog(this);
  profile_dialog_->showProfileOf(*session_);
}

void MainWindow::showAbout() {
  about_box_->show();
  about_box_->raise();
}

// Shown, the Notebook is the current editor; put away, the tab's editor is
// again (FileCommands::followFocus).
void MainWindow::toggleNotebook() {
  if (ToggleShown(notebook_window_)) setCurrentEditor(EditorKind::kNotebook);
}

// --- the current editor's file ---------------------------------------------------

bool MainWindow::LoadStartFile(const QString& name) {
  if (!file_commands_->LoadStartFile(name)) return false;
  showCaretPosition();
  return true;
}

// The file shows where it went; from the Executor tab it waits there.
void MainWindow::showOpened(EditorKind kind) {
  if (kind != EditorKind::kNotebook && tabs_->currentIndex() != kExecutorTab) {
    tabs_->setCurrentIndex(kind == EditorKind::kProgram ? kEditorTab : kEquationsTab);
  }
  setCurrentEditor(kind);
  showCaretPosition();
}

void MainWindow::setCurrentEditor(EditorKind kind) { file_commands_->setCurrent(kind); }

// The current editor's file and its changed mark.
void MainWindow::updateCaption() {
  const EditorDocument& current = document(current_editor_kind());
  QString name = current.caption_name();
  setWindowTitle(name.replace("[*]", "[*][*]") + "[*]");
  setWindowModified(current.modified());
}

// At iteration 0 there is no computation to lose, so the question is left out.
bool MainWindow::maybeEndComputation() {
  if (session_->iteration() == 0) return true;
  return prompts_.confirm(tr("Are you sure you want to end computation?"));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!maybeEndComputation() || !file_commands_->mayClose()) {
    event->ignore();
    return;
  }
  executor_commands_->abandonRun();
  writeSettings();
  if (help_window_) help_window_->close();
  event->accept();
}

// --- what the executor shows -----------------------------------------------------

void MainWindow::showProgramLine(int line) {
  tabs_->setCurrentIndex(kEditorTab);
  MarkLine(*program_editor_, line);
}

void MainWindow::updateRunActions() {
  for (QAction* action : {compile_action_, execute_action_, step_action_, continue_action_,
                          reset_action_, step_statement_action_, run_to_line_action_}) {
    action->setEnabled(!running());
  }
  stop_action_->setEnabled(running());
}

// --- help ---------------------------------------------------------------------------

void MainWindow::showHelpFile() { showHelpTopic("panelsmenupage"); }

void MainWindow::showKeywords() { showHelpTopic("referencepage"); }

void MainWindow::showHelpTopic(const QString& topic) {
  if (!help_window_) help_window_ = new HelpWindow(this);
  help_window_->ShowTopic(topic);
  help_window_->show();
  help_window_->raise();
}

}  // namespace veldor
