// ExecutorCommands: compile and execution control, the Tools menu's
// Compile, Step, Execute, Continue, Reset, Refresh and Stop over the
// window's session, and the panels that show what the session reports
// (the neuron list, the input queues, the waveform, the progress bar and
// the status bar's panels).
//
// A long Execute or Continue runs in slices from the event loop, so the
// window stays responsive: each slice runs a number of batches sized to
// take a few tens of milliseconds, and the panels are brought up to date at
// its end rather than once per iteration. Stop (Esc) ends the run between
// two slices without ending it for the session, so Continue goes on from
// there.
#ifndef VELDOR_WORKBENCH_EXECUTOR_COMMANDS_H_
#define VELDOR_WORKBENCH_EXECUTOR_COMMANDS_H_

#include <QObject>
#include <QString>
#include <QStringList>

#include "session/session.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;

namespace veldor {

class CodeEditor;
class ExecutorControls;
class FileCommands;
class InputChannelsWindow;
class InputQueuesBox;
class NeuronListPanel;
class WaveformPanel;
struct WindowPrompts;

// The window's widgets that the commands read and bring up to date.
struct ExecutorViews {
  CodeEditor* program_editor;
  ExecutorControls* controls;
  NeuronListPanel* neuron_list;
  WaveformPanel* waveform;
  InputQueuesBox* input_queues;
  InputChannelsWindow* input_channels;
  QProgressBar* progress_bar;
  QLabel* help_panel;
  QLabel* iteration_panel;
  QLabel* network_panel;
};

class ExecutorCommands : public QObject {
  Q_OBJECT

 public:
  // Becomes |session|'s observer. The listing of a compile goes to the
  // equation document of |files|; |prompts| tells the user. All of them and
  // the |views| outlive this.
  ExecutorCommands(Session& session, const ExecutorViews& views, FileCommands& files,
                   WindowPrompts& prompts, QObject* parent);

  // Whether an Execute or Continue is going on in slices.
  bool running() const { return running_; }
  // Ends the slices without a word, as the window closes.
  void abandonRun();

 public slots:
  void compile();
  void step();
  void execute();
  void continueRun();
  void reset();
  void refresh();
  void stopRun();
  // Runs until a statement starts or ends, then stops.
  void stepStatement();
  // Runs until a statement on the program editor's caret line starts (or a
  // breakpoint, the end or a break comes first).
  void runToCaretLine();
  // Hands the program editor's breakpoints to the session.
  void applyBreakpoints();

 signals:
  // A sliced run has started or ended.
  void runningChanged(bool running);
  // A sliced run has ended, by the stop test, a break, Stop or an error.
  void runEnded(veldor::RunResult result);
  // A progress word, a compile message or another text for the help panel.
  void helpText(const QString& text);
  // A compile has ended; the program editor's text is what it read.
  void compiled();
  // A compile message names this program line (from 1).
  void programLineNamed(int line);

 private slots:
  void runSlice();

 private:
  void createObservers();
  void runCompile();
  void showCompileMessages(const QStringList& messages);
  bool applyRunParameters();
  void informCompileFirst();
  void runSlicesAfter(RunResult start);
  void startSlices();
  void endRun(RunResult result);
  void offerInputChannels();
  void flushPanels();
  // The editor's marks of running statements, with what each waits for
  // when |with_tips| (a run that has stopped, where the user may ask).
  void showRunningLines(bool with_tips);
  void showProfile();
  void showStopLine(RunResult result);
  QString stopText(RunResult result) const;

  Session& session_;
  ExecutorViews views_;
  FileCommands& files_;
  WindowPrompts& prompts_;

  // What the session's observers reported since the panels were last
  // brought up to date.
  QString iteration_text_;
  QString network_text_;
  int progress_maximum_ = 100;
  int progress_value_ = 0;
  bool list_dirty_ = false;
  QStringList listing_;

  QTimer* run_timer_ = nullptr;
  bool running_ = false;
  bool in_slice_ = false;
  qint64 slice_batches_ = 1;
  // The line Run to Line runs to while it runs; 0 otherwise.
  int run_to_line_ = 0;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_EXECUTOR_COMMANDS_H_
