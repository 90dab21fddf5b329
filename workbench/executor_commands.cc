#include "workbench/executor_commands.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <new>
#include <set>

#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "session/statement_tracker.h"
#include "workbench/code_editor.h"
#include "workbench/document.h"
#include "workbench/executor_controls.h"
#include "workbench/file_commands.h"
#include "workbench/input_channels_window.h"
#include "workbench/input_queues_box.h"
#include "workbench/neuron_list_panel.h"
#include "workbench/waveform_panel.h"
#include "workbench/window_prompts.h"

namespace veldor {

namespace {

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

int LineNamedIn(const QString& message) {
  static const QRegularExpression at_line("at line (\\d+)");
  const QRegularExpressionMatch match = at_line.match(message);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace

ExecutorCommands::ExecutorCommands(Session& session, const ExecutorViews& views,
                                   FileCommands& files, WindowPrompts& prompts, QObject* parent)
    : QObject(parent), session_(session), views_(views), files_(files), prompts_(prompts) {
  createObservers();
  run_timer_ = new QTimer(this);
  run_timer_->setInterval(0);
  connect(run_timer_, &QTimer::timeout, this, &ExecutorCommands::runSlice);
  // The editor's marks, the Why list and the profile come from following
  // the statements of every run.
  session_.EnableStatementTracking(true);
  connect(views_.program_editor, &CodeEditor::breakpointsChanged, this,
          &ExecutorCommands::applyBreakpoints);
}

void ExecutorCommands::applyBreakpoints() {
  std::set<int> lines;
  for (const int line : views_.program_editor->breakpoints()) lines.insert(line);
  if (run_to_line_ > 0) lines.insert(run_to_line_);
  session_.set_break_lines(std::move(lines));
}

void ExecutorCommands::abandonRun() {
  run_timer_->stop();
  running_ = false;
}

void ExecutorCommands::createObservers() {
  SessionObservers observers;
  observers.help_text = [this](const std::string& text) {
    emit helpText(QString::fromStdString(text));
    // Outside a slice no events are handled until the command ends, so the
    // word would never be seen without a repaint here.
    if (!in_slice_) views_.help_panel->repaint();
  };
  observers.progress_reset = [this](int maximum) {
    progress_maximum_ = maximum > 0 ? maximum : 0;
    progress_value_ = 0;
  };
  observers.progress_step = [this] {
    // A run's steps are not counted here: during a run the bar shows the
    // counter against Max. Iteration (flushPanels).
    if (session_.iteration() > 0) return;
    progress_value_ = std::min(progress_value_ + 1, progress_maximum_);
  };
  observers.refresh_list = [this] { list_dirty_ = true; };
  observers.iteration_shown = [this](int counter) {
    iteration_text_ = tr("Iter: %1").arg(counter);
  };
  observers.run_cleared = [this] {
    iteration_text_.clear();
    views_.neuron_list->resetCaptions();
    views_.waveform->clearRecording();
  };
  observers.network_text = [this](const std::string& text) {
    network_text_ = QString::fromStdString(text);
  };
  observers.equation_line = [this](const std::string& line) {
    listing_ << QString::fromStdString(line);
  };
  observers.iteration_reached = [this](int counter) { views_.waveform->record(counter); };
  session_.set_observers(std::move(observers));
}

void ExecutorCommands::flushPanels() {
  views_.iteration_panel->setText(iteration_text_.isEmpty() ? QStringLiteral(" ")
                                                             : iteration_text_);
  views_.network_panel->setText(network_text_.isEmpty() ? QStringLiteral(" ") : network_text_);
  // A run under way (also one paused by Step, a break or Stop) shows how far
  // it is towards Max. Iteration; once it has ended the bar is empty again.
  // A range of 0..0 would make the bar a busy indicator.
  if (session_.iteration() > 0 && !session_.stopped()) {
    const int limit = std::max(1, session_.max_iteration());
    views_.progress_bar->setRange(0, limit);
    views_.progress_bar->setValue(std::min(session_.iteration(), limit));
  } else {
    views_.progress_bar->setRange(0, std::max(1, progress_maximum_));
    views_.progress_bar->setValue(session_.iteration() > 0 ? 0 : progress_value_);
  }
  views_.waveform->updatePlot();
  if (list_dirty_) {
    list_dirty_ = false;
    views_.neuron_list->refresh();
    views_.input_queues->refresh();
  }
}

// The channels to schedule for and to show the queues of are those of the
// last compiled header.
void ExecutorCommands::offerInputChannels() {
  views_.input_channels->updateChannelChoices();
  views_.input_queues->refresh();
}

// Running out of memory ends the compile, not the workbench: the program's
// text stays, and what the compile had built goes.
void ExecutorCommands::compile() {
  if (running_) return;
  try {
    runCompile();
  } catch (const std::bad_alloc&) {
    session_.Reset();
    listing_.clear();
    files_.startUntitled(EditorKind::kEquation, {}, tr("NewFile.equ"));
    views_.waveform->bindToNet();
    flushPanels();
    prompts_.fail(tr("Not enough memory to compile this program."));
  }
}

void ExecutorCommands::runCompile() {
  MessageCollector messages;
  listing_.clear();
  files_.document(EditorKind::kEquation).editor()->clear();
  views_.neuron_list->clearEquationMemo();
  views_.program_editor->setExtraSelections({});
  progress_maximum_ = views_.program_editor->document()->blockCount();
  const std::vector<std::string> lines =
      SplitLines(views_.program_editor->toPlainText().toStdString());
  session_.Compile(lines, messages);
  offerInputChannels();
  views_.waveform->bindToNet();
  // Another program's net lacks some watched names: they are dropped, and
  // the help panel says which. A failed compile's net is no measure.
  const QStringList dropped =
      session_.compiled() ? views_.waveform->dropUnbound() : QStringList();
  // The listing is the program's, not the text of a file.
  files_.startUntitled(EditorKind::kEquation, listing_.join('\n'), tr("NewFile.equ"));
  listing_.clear();
  views_.controls->MendZeroes();
  flushPanels();
  if (!dropped.isEmpty())
    emit helpText(tr("Not in the net, no longer watched: %1").arg(dropped.join(", ")));
  if (StatementTracker* tracker = session_.statement_tracker()) tracker->set_profiling(true);
  views_.program_editor->clearRunMarks();
  views_.program_editor->clearProfile();
  emit compiled();
  showCompileMessages(messages.lines);
}

void ExecutorCommands::showCompileMessages(const QStringList& messages) {
  if (messages.isEmpty()) return;
  for (const QString& message : messages) {
    if (const int line = LineNamedIn(message); line > 0) {
      emit programLineNamed(line);
      break;
    }
  }
  emit helpText(messages.first());
  prompts_.inform(messages.join('\n'));
}

bool ExecutorCommands::applyRunParameters() {
  // The panel hands a valid "Stop if" value to the session as it is typed;
  // a text that is no number stops the command here.
  if (views_.neuron_list->stopValueInvalid()) {
    const auto* edit = views_.neuron_list->findChild<QLineEdit*>("BreakEdit");
    prompts_.fail(tr("'%1' is not a valid floating point value")
                      .arg(edit ? edit->text() : QString()));
    return false;
  }
  session_.set_iteration_step(views_.controls->iteration_step());
  session_.set_max_iteration(views_.controls->max_iteration());
  // Lines move while the text is edited; the run stops at the lines the
  // margin shows now.
  applyBreakpoints();
  return true;
}

void ExecutorCommands::step() {
  if (running_ || !applyRunParameters()) return;
  views_.waveform->bindToNet();
  const RunResult result = session_.Step();
  flushPanels();
  if (result == RunResult::kNotCompiled) {
    informCompileFirst();
    return;
  }
  showRunningLines(true);
  showProfile();
  showStopLine(result);
  if (const QString text = stopText(result); !text.isEmpty()) emit helpText(text);
}

void ExecutorCommands::stepStatement() {
  if (running_ || !applyRunParameters()) return;
  runSlicesAfter(session_.StartStepStatement());
}

void ExecutorCommands::runToCaretLine() {
  if (running_ || !applyRunParameters()) return;
  run_to_line_ = views_.program_editor->textCursor().blockNumber() + 1;
  applyBreakpoints();
  const RunResult start = session_.StartContinue();
  if (start == RunResult::kNotCompiled) {
    run_to_line_ = 0;
    applyBreakpoints();
  }
  runSlicesAfter(start);
}

// Per slice the marks only follow the run; what each statement waits for
// is read once the run stops, where the user can ask.
void ExecutorCommands::showRunningLines(bool with_tips) {
  CodeEditor& editor = *views_.program_editor;
  const StatementTracker* tracker = session_.statement_tracker();
  if (tracker == nullptr || session_.iteration() == 0) {
    editor.clearRunMarks();
    return;
  }
  QVector<CodeEditor::RunMark> marks;
  for (const RunningStatement& running : tracker->Running()) {
    CodeEditor::RunMark mark;
    mark.line = tracker->statements()[running.statement].line;
    if (mark.line <= 0) continue;
    mark.state = tracker->WaitOf(running.statement).kind == WaitKind::kNothing
                     ? CodeEditor::RunState::kWorking
                     : CodeEditor::RunState::kWaiting;
    if (with_tips) mark.tip = QString::fromStdString(tracker->DescribeRunning(running));
    marks << mark;
  }
  editor.setRunMarks(marks);
}

void ExecutorCommands::showProfile() {
  const StatementTracker* tracker = session_.statement_tracker();
  if (tracker == nullptr || session_.iteration() == 0) {
    views_.program_editor->clearProfile();
    return;
  }
  QHash<int, qint64> iterations;
  for (const LineProfile& line : tracker->Profile()) {
    if (line.line > 0) iterations.insert(line.line, line.running_iterations);
  }
  views_.program_editor->setProfile(iterations);
}

// A run that stopped at a statement brings its line into the program
// editor's view, with the caret on it, so Run to Line goes on from there.
void ExecutorCommands::showStopLine(RunResult result) {
  int line = 0;
  if (result == RunResult::kBreakpoint) line = session_.breakpoint_line();
  const StatementTracker* tracker = session_.statement_tracker();
  if (result == RunResult::kStatementStep && tracker != nullptr && !tracker->events().empty()) {
    line = tracker->statements()[tracker->events().front().statement].line;
  }
  CodeEditor& editor = *views_.program_editor;
  const QTextBlock block = editor.document()->findBlockByNumber(line - 1);
  if (line <= 0 || !block.isValid()) return;
  editor.setTextCursor(QTextCursor(block));
  // A line out of view comes to the middle, with its surroundings.
  if (!editor.viewport()->rect().contains(editor.cursorRect())) editor.centerCursor();
}

// What the help panel says when a run stops at a statement.
QString ExecutorCommands::stopText(RunResult result) const {
  if (result == RunResult::kBreakpoint) {
    const int line = session_.breakpoint_line();
    if (line == run_to_line_ && !views_.program_editor->hasBreakpoint(line)) {
      return tr("Ran to line %1").arg(line);
    }
    return tr("Breakpoint at line %1").arg(line);
  }
  const StatementTracker* tracker = session_.statement_tracker();
  if (result != RunResult::kStatementStep || tracker == nullptr || tracker->events().empty()) {
    return {};
  }
  const StatementEvent& event = tracker->events().front();
  const Statement& statement = tracker->statements()[event.statement];
  const QString what = event.kind == StatementEventKind::kStarted ? tr("started")
                       : event.kind == StatementEventKind::kEnded ? tr("ended")
                                                                  : tr("cut");
  QString text = tr("Line %1: %2 %3 at Iter: %4")
                     .arg(statement.line)
                     .arg(QString::fromStdString(tracker->Describe(event.statement)), what)
                     .arg(event.iteration);
  const int more = int(tracker->events().size()) - 1;
  if (more > 0) text += tr(" (and %1 more)").arg(more);
  return text;
}

void ExecutorCommands::execute() {
  if (running_ || !applyRunParameters()) return;
  runSlicesAfter(session_.StartExecute());
}

void ExecutorCommands::continueRun() {
  if (running_ || !applyRunParameters()) return;
  runSlicesAfter(session_.StartContinue());
}

void ExecutorCommands::informCompileFirst() {
  prompts_.inform(QString::fromUtf8(kCompileFirstText.data(), kCompileFirstText.size()));
}

// |start| is what the session said to the start of an Execute or Continue.
void ExecutorCommands::runSlicesAfter(RunResult start) {
  if (start == RunResult::kNotCompiled) {
    informCompileFirst();
    return;
  }
  startSlices();
}

void ExecutorCommands::startSlices() {
  views_.waveform->bindToNet();
  flushPanels();
  running_ = true;
  slice_batches_ = 1;
  emit runningChanged(true);
  run_timer_->start();
}

void ExecutorCommands::runSlice() {
  // The fields count from the next slice if the user changes them meanwhile.
  if (!applyRunParameters()) {
    endRun(RunResult::kInterrupted);
    return;
  }
  QElapsedTimer clock;
  clock.start();
  in_slice_ = true;
  const RunResult result = session_.RunBatches(slice_batches_);
  in_slice_ = false;
  const qint64 spent = clock.elapsed();
  if (spent < kSliceLowMs && slice_batches_ < kMostBatchesPerSlice) {
    slice_batches_ *= 2;
  } else if (spent > kSliceHighMs && slice_batches_ > 1) {
    slice_batches_ /= 2;
  }
  flushPanels();
  if (result != RunResult::kPaused) {
    endRun(result);
  } else {
    showRunningLines(false);
  }
}

void ExecutorCommands::stopRun() {
  if (!running_) return;
  // Between two slices the session is at a batch boundary, just where
  // RequestStop would have left it, so ending the slices is enough.
  list_dirty_ = true;
  emit helpText(tr("Interrupted at Iter: %1; Continue goes on")
                  .arg(session_.iteration()));
  flushPanels();
  endRun(RunResult::kInterrupted);
}

void ExecutorCommands::endRun(RunResult result) {
  run_timer_->stop();
  running_ = false;
  showRunningLines(true);
  showProfile();
  showStopLine(result);
  if (const QString text = stopText(result); !text.isEmpty()) emit helpText(text);
  if (run_to_line_ > 0) {
    run_to_line_ = 0;
    applyBreakpoints();
  }
  emit runningChanged(false);
  emit runEnded(result);
}

void ExecutorCommands::reset() {
  if (running_) return;
  if (!prompts_.confirm(tr("Are you sure you want to reset computation?"))) return;
  session_.Reset();
  views_.program_editor->clearRunMarks();
  views_.program_editor->clearProfile();
  offerInputChannels();
  flushPanels();
}

void ExecutorCommands::refresh() {
  list_dirty_ = true;
  flushPanels();
}

}  // namespace veldor
