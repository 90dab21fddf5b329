// MainWindow: the workbench's window. It holds the program editor, the
// executor's panels and the equation listing on three tabs, the menu bar,
// the status bar and the progress bar, the waveform of watched neurons in a
// dock, and the session they show. Its actions call the commands: the file
// commands (FileCommands), compile and execution control
// (ExecutorCommands), the edit commands (EditCommands) and the exports
// (ExportCommands).
#ifndef VELDOR_WORKBENCH_MAIN_WINDOW_H_
#define VELDOR_WORKBENCH_MAIN_WINDOW_H_

#include <QMainWindow>
#include <QString>
#include <memory>

#include "session/session.h"
#include "workbench/document.h"
#include "workbench/window_prompts.h"

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QSettings;
class QTemporaryDir;

namespace veldor {

class CodeEditor;
class ExecutorCommands;
class ExecutorControls;
class AboutBox;
class CostDialog;
class EditCommands;
class ExportCommands;
class FileCommands;
class HelpWindow;
class LineKeyFilter;
class OptionsDialog;
class SyntaxHighlighter;
class ProfileDialog;
class WhyWaitingDialog;
class TemplateMenu;
class InputChannelsWindow;
class InputQueuesBox;
class NotebookWindow;
class NeuronListPanel;
class WaveformPanel;

// Where the window starts: where the user left it, or at its default size
// and place without reading or writing the stored settings (tests).
enum class WindowStart { kRememberedPlace, kDefaults };

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(WindowStart start = WindowStart::kRememberedPlace,
                      QWidget* parent = nullptr);
  // Compiles with |compile| instead of the compiler (tests).
  MainWindow(WindowStart start, CompileFunction compile, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The editor that edit and file commands act on: the one the user last
  // worked in (the shown tab's editor, or the Notebook's).
  using EditorKind = veldor::EditorKind;

  Session& session() { return *session_; }
  WindowPrompts& prompts() { return prompts_; }

  QTabWidget* tabs() const { return tabs_; }
  QPlainTextEdit* program_editor() const;
  // The program editor with its margin: breakpoints, run marks, profile.
  CodeEditor* code_editor() const { return program_editor_; }
  QPlainTextEdit* equation_editor() const { return equation_editor_; }
  ExecutorControls* executor_controls() const { return executor_controls_; }
  NeuronListPanel* neuron_list_panel() const { return neuron_list_panel_; }
  WaveformPanel* waveform_panel() const { return waveform_panel_; }
  QDockWidget* waveform_dock() const { return waveform_dock_; }
  InputQueuesBox* input_queues() const { return input_queues_; }
  InputChannelsWindow* input_channels_window() const { return input_channels_window_; }
  NotebookWindow* notebook_window() const { return notebook_window_; }
  OptionsDialog* options_dialog() const { return options_dialog_; }
  AboutBox* about_box() const { return about_box_; }
  EditCommands* edit_commands() const { return edit_commands_; }
  ExportCommands* export_commands() const { return export_commands_; }
  TemplateMenu* template_menu() const { return template_menu_; }
  QAction* options_action() const { return options_action_; }
  QAction* about_action() const { return about_action_; }
  QAction* costs_action() const { return costs_action_; }
  QAction* export_net_action() const { return export_net_action_; }
  QAction* export_trace_action() const { return export_trace_action_; }
  QAction* input_action() const { return input_action_; }
  QAction* notebook_action() const { return notebook_action_; }
  QProgressBar* progress_bar() const { return progress_bar_; }
  QLabel* help_panel() const { return help_panel_; }
  QLabel* iteration_panel() const { return iteration_panel_; }
  QLabel* network_panel() const { return network_panel_; }
  HelpWindow* help_window() const { return help_window_; }
  QPlainTextEdit* current_editor() const;
  EditorKind current_editor_kind() const;

  // The file behind each editor; the caption shows the current one's.
  const EditorDocument& document(EditorKind kind) const;
  // Whether an Execute or Continue is going on in slices.
  bool running() const;

  // The command line's file (FileCommands::LoadStartFile), with the caret
  // position shown.
  bool LoadStartFile(const QString& name);

  // The window's actions, one per menu item, for the shell and tests.
  QAction* new_action() const { return new_action_; }
  QAction* open_action() const { return open_action_; }
  QAction* save_action() const { return save_action_; }
  QAction* save_as_action() const { return save_as_action_; }
  QAction* print_action() const { return print_action_; }
  QAction* print_setup_action() const { return print_setup_action_; }
  QAction* exit_action() const { return exit_action_; }
  QAction* compile_action() const { return compile_action_; }
  QAction* execute_action() const { return execute_action_; }
  QAction* step_action() const { return step_action_; }
  QAction* continue_action() const { return continue_action_; }
  QAction* reset_action() const { return reset_action_; }
  QAction* refresh_action() const { return refresh_action_; }
  QAction* stop_action() const { return stop_action_; }
  QAction* help_file_action() const { return help_file_action_; }
  QAction* keywords_action() const { return keywords_action_; }
  QAction* show_line_neurons_action() const { return show_line_neurons_action_; }
  QAction* step_statement_action() const { return step_statement_action_; }
  QAction* run_to_line_action() const { return run_to_line_action_; }
  QAction* why_waiting_action() const { return why_waiting_action_; }
  QAction* profile_action() const { return profile_action_; }
  // The dialogs of the two items above; null until first shown.
  WhyWaitingDialog* why_waiting_dialog() const { return why_waiting_dialog_; }
  ProfileDialog* profile_dialog() const { return profile_dialog_; }
  QMenu* edit_menu() const { return edit_menu_; }

 signals:
  // A sliced run has ended, by the stop test, a break, Stop or an error.
  void runEnded(veldor::RunResult result);

 public slots:
  void showHelpFile();
  void showKeywords();
  // Narrows the neuron list to the neurons the program editor's caret line
  // made, on the Executor tab.
  void showLineNeurons();
  // Watches |name| in the waveform and shows the waveform.
  void watchNeuron(const QString& name);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private slots:
  void showTab(int index);
  void showCaretPosition();
  void toggleWordWrap(bool on);
  void toggleInputChannels();
  void toggleNotebook();
  void toggleOptions();
  void showAbout();
  void showCosts();
  void showWhyWaiting();
  void showLineProfile();
  void showOpened(veldor::EditorKind kind);
  void updateCaption();
  void updateRunActions();
  void setHelpText(const QString& text);
  void showProgramLine(int line);

 private:
  void createEditors();
  void createExecutorTab();
  void createWaveformDock();
  void createCommands();
  void createActions();
  void createMenus();
  void createStatusBar();
  void readSettings();
  void writeSettings();

  void setCurrentEditor(EditorKind kind);
  bool maybeEndComputation();
  void showHelpTopic(const QString& topic);

  WindowStart start_;
  std::unique_ptr<Session> session_;
  WindowPrompts prompts_;

  QTabWidget* tabs_ = nullptr;
  CodeEditor* program_editor_ = nullptr;
  SyntaxHighlighter* highlighter_ = nullptr;
  QPlainTextEdit* equation_editor_ = nullptr;
  ExecutorControls* executor_controls_ = nullptr;
  NeuronListPanel* neuron_list_panel_ = nullptr;
  WaveformPanel* waveform_panel_ = nullptr;
  QDockWidget* waveform_dock_ = nullptr;
  InputQueuesBox* input_queues_ = nullptr;
  InputChannelsWindow* input_channels_window_ = nullptr;
  NotebookWindow* notebook_window_ = nullptr;
  OptionsDialog* options_dialog_ = nullptr;
  AboutBox* about_box_ = nullptr;
  EditCommands* edit_commands_ = nullptr;
  FileCommands* file_commands_ = nullptr;
  ExportCommands* export_commands_ = nullptr;
  ExecutorCommands* executor_commands_ = nullptr;
  CostDialog* cost_dialog_ = nullptr;
  WhyWaitingDialog* why_waiting_dialog_ = nullptr;
  ProfileDialog* profile_dialog_ = nullptr;
  TemplateMenu* template_menu_ = nullptr;
  LineKeyFilter* line_keys_ = nullptr;
  // With WindowStart::kDefaults the Options window keeps its settings here,
  // apart from the user's.
  std::unique_ptr<QTemporaryDir> private_settings_dir_;
  std::unique_ptr<QSettings> private_settings_;
  QProgressBar* progress_bar_ = nullptr;
  QLabel* help_panel_ = nullptr;
  QLabel* iteration_panel_ = nullptr;
  QLabel* network_panel_ = nullptr;
  HelpWindow* help_window_ = nullptr;

  QMenu* edit_menu_ = nullptr;
  QAction* new_action_ = nullptr;
  QAction* open_action_ = nullptr;
  QAction* save_action_ = nullptr;
  QAction* save_as_action_ = nullptr;
  QAction* print_action_ = nullptr;
  QAction* print_setup_action_ = nullptr;
  QAction* exit_action_ = nullptr;
  QAction* cut_action_ = nullptr;
  QAction* copy_action_ = nullptr;
  QAction* paste_action_ = nullptr;
  QAction* select_all_action_ = nullptr;
  QAction* word_wrap_action_ = nullptr;
  QAction* go_to_action_ = nullptr;
  QAction* find_action_ = nullptr;
  QAction* find_next_action_ = nullptr;
  QAction* replace_action_ = nullptr;
  QAction* compile_action_ = nullptr;
  QAction* execute_action_ = nullptr;
  QAction* step_action_ = nullptr;
  QAction* continue_action_ = nullptr;
  QAction* reset_action_ = nullptr;
  QAction* refresh_action_ = nullptr;
  QAction* stop_action_ = nullptr;
  QAction* notebook_action_ = nullptr;
  QAction* options_action_ = nullptr;
  QAction* input_action_ = nullptr;
  QAction* help_file_action_ = nullptr;
  QAction* keywords_action_ = nullptr;
  QAction* about_action_ = nullptr;
  QAction* costs_action_ = nullptr;
  QAction* export_net_action_ = nullptr;
  QAction* export_trace_action_ = nullptr;
  QAction* show_line_neurons_action_ = nullptr;
  QAction* step_statement_action_ = nullptr;
  QAction* run_to_line_action_ = nullptr;
  QAction* why_waiting_action_ = nullptr;
  QAction* profile_action_ = nullptr;

  // The help panel shows a hint while the mouse is on something that has
  // one, and otherwise this: a progress word, a compile message, the caret.
  QString help_text_;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_MAIN_WINDOW_H_
