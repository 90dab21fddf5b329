#include "session/session.h"

#include <limits>

#include <algorithm>
#include <utility>

#include "engine/neuron_name.h"
#include "naming/random_source_names.h"

namespace veldor {
namespace {

constexpr std::string_view kRandomNeuron = kRandomReal;

std::string ResultText(bool accepted, const Net& net) {
  if (!accepted) return std::string(kParsingErrorText);
  return "OK : " + std::to_string(net.neuron_count()) + " Neurons and " +
         std::to_string(net.synapse_count()) + " Synapses";
}

}  // namespace

Session::Session(CompileFunction compile)
    : compile_(std::move(compile)), random_neuron_(std::string(kRandomNeuron)) {}

NumberFormat Session::number_format() const {
  NumberFormat format;
  format.decimal_separator = settings_.decimal_separator;
  format.force_points = settings_.force_points;
  return format;
}

void Session::set_break_neuron(std::string_view name) {
  break_neuron_.set_name(CutName(name));
}

// --- observers -------------------------------------------------------------

void Session::Notify(const std::function<void()>& observer) {
  if (observer) observer();
}

void Session::ShowHelp(const std::string& text) {
  if (observers_.help_text) observers_.help_text(text);
}

void Session::ResetProgress(int maximum) {
  if (observers_.progress_reset) observers_.progress_reset(maximum);
}

void Session::ClearRunState() {
  iteration_ = 0;
  break_neuron_.set_name("");
  Notify(observers_.run_cleared);
}

void Session::ListEquationsIfWanted() {
  // Without a receiver for the lines the listing is skipped altogether, progress steps included.
  if (!observers_.equation_line) return;
  ListEquations(net_, number_format(), observers_.equation_line,
                observers_.progress_step);
}

// --- compile and reset -----------------------------------------------------

CompileReport Session::Compile(const std::vector<std::string>& lines,
                               DiagnosticSink& sink) {
  ClearRunState();
  if (observers_.network_text) observers_.network_text("");
  compiled_ = false;
  stopped_ = false;
  ShowHelp("Compiling...");
  ResetProgress(static_cast<int>(lines.size()));

  CompileOptions options;
  options.initial_suffix = settings_.initial_suffix;
  options.on_line_read = observers_.progress_step;
  const CompileOutcome outcome = compile_(lines, options, net_, sink);
  main_block_name_ = outcome.main_block_name;
  end_neuron_.set_name(end_neuron());
  uses_random_ = outcome.uses_random;
  variables_ = outcome.variables;
  // The header re-makes the queues; a compile that never reached it leaves
  // them as they were.
  if (outcome.input_channels >= 0) {
    channels_.InsertNChannels(outcome.input_channels);
  }

  CompileReport report{outcome.accepted, ResultText(outcome.accepted, net_)};
  compiled_ = outcome.accepted;
  tracker_.reset();  // a tracker reads the statements of one compiled net
  KeepTrackerAsNeeded();
  ClearRunState();
  const int neurons = net_.neuron_count();
  ShowHelp("Making List...");
  ResetProgress(neurons);
  Notify(observers_.refresh_list);
  ShowHelp("Showing Equations...");
  ResetProgress(neurons);
  ListEquationsIfWanted();
  if (observers_.network_text) observers_.network_text(report.result_text);
  ResetProgress(10 * neurons);
  return report;
}

void Session::Reset() {
  ClearRunState();
  if (observers_.network_text) observers_.network_text("");
  tracker_.reset();
  net_.ClearNet();
  Notify(observers_.refresh_list);
  compiled_ = false;
  stopped_ = false;
}

// --- runs ----------------------------------------------------------------------

void Session::BeginRun() {
  net_.SetValue(start_neuron(), 1.0L);
  if (uses_random_) net_.SetValue(kRandomNeuron, settings_.seed);
  channels_.CheckIOChannels(1);
}

void Session::StartRun() {
  BeginRun();
  Notify(observers_.refresh_list);
  iteration_ = 1;
  if (tracker_) tracker_->RunStarted(iteration_);
  if (observers_.iteration_shown) observers_.iteration_shown(iteration_);
  if (observers_.iteration_reached) observers_.iteration_reached(iteration_);
}

bool Session::StopReached() {
  end_fired_ = end_neuron_.Value(net_) == 1.0L;
  stopped_ = end_fired_ || iteration_ >= max_iteration_;
  return stopped_;
}

RunResult Session::StopResult() const {
  return end_fired_ ? RunResult::kEndNeuronFired : RunResult::kLimitReached;
}

void Session::RunOneIteration() {
  channels_.CheckIOChannels(iteration_ + 1);
  if (channels_.FeedInputChannels(net_, main_block_name_,
                                  settings_.decimal_separator)) {
    Notify(observers_.refresh_list);
  }
  net_.NetStep();
  ++iteration_;
  if (tracker_) tracker_->Stepped(iteration_);
  Notify(observers_.progress_step);
  if (observers_.iteration_shown) observers_.iteration_shown(iteration_);
  // A draw every iteration, also without a random neuron; one nobody reads
  // is only counted, so that skipping many costs nothing.
  if (random_neuron_.Exists(net_)) {
    random_neuron_.Set(net_, random_.Next());
  } else {
    random_.Discard(1);
  }
  if (observers_.iteration_reached) observers_.iteration_reached(iteration_);
}

bool Session::RunIterations(bool refresh) {
  // An empty batch would never move the counter, and a run would wait for
  // ever for its stop test.
  const int batch = std::max(1, iteration_step_);
  statement_stop_ = RunResult::kPaused;
  for (int i = 0; i < batch; ++i) {
    if (StopReached()) return true;
    RunOneIteration();
    if (StatementStopAfterStep()) return false;
  }
  if (refresh) Notify(observers_.refresh_list);
  return false;
}

bool Session::BreakHolds() const {
  return !break_neuron_.name().empty() && stop_value_.has_value() &&
         break_neuron_.Value(net_) == *stop_value_;
}

std::int64_t Session::QuietIterations() const {
  if (!net_.Quiet() || channels_.CouldFeed(net_, main_block_name_)) return 0;
  // The iteration that brings the counter to c checks the inputs due at c.
  const std::optional<std::int64_t> due = channels_.NextDue(std::int64_t{iteration_} + 1);
  // With the counter at 5 and the next input due at 9, the answer is 3: the counter may pass 6, 7
  // and 8, but the iteration that reaches 9 has to be run. With nothing due there is no bound from
  // the inputs.
  return due ? *due - 1 - iteration_ : std::numeric_limits<std::int64_t>::max();
}

void Session::SkipQuietIterations(std::int64_t n) {
  const bool observed = observers_.progress_step || observers_.iteration_shown ||
                        observers_.iteration_reached;
  if (tracker_) tracker_->Skipped(static_cast<int>(n));
  if (!observed) {
    iteration_ += static_cast<int>(n);
    random_.Discard(static_cast<std::uint64_t>(n));
    return;
  }
  for (std::int64_t i = 0; i < n; ++i) {
    ++iteration_;
    Notify(observers_.progress_step);
    if (observers_.iteration_shown) observers_.iteration_shown(iteration_);
    random_.Discard(1);
    if (observers_.iteration_reached) observers_.iteration_reached(iteration_);
  }
}

// A quiet net stays as it is until something comes from outside; whole
// batches of it are skipped, with the counter, the observers and the
// random draws as stepping would leave them. The break test, whose neuron
// does not change either, is made after the last skipped batch as usual.
RunResult Session::RunBatches(std::int64_t batches) {
  const std::int64_t batch = std::max(1, iteration_step_);
  for (std::int64_t done = 0; done < batches; ++done) {
    if (StopReached()) {
      Notify(observers_.refresh_list);
      ShowHelp("");
      if (observers_.progress_smooth) observers_.progress_smooth(true);
      return StopResult();
    }
    if (!BreakHolds()) {
      const std::int64_t whole = std::min({QuietIterations() / batch, batches - done,
                                           (std::int64_t{max_iteration_} - iteration_) / batch});
      if (whole > 1) {
        SkipQuietIterations((whole - 1) * batch);
        done += whole - 1;
      }
    }
    RunIterations(false);
    if (statement_stop_ != RunResult::kPaused) {
      Notify(observers_.refresh_list);
      statement_step_ = false;
      return statement_stop_;
    }
    if (BreakHolds()) {
      // The help panel and the progress style stay as the run left them.
      Notify(observers_.refresh_list);
      return RunResult::kBreak;
    }
    // A plain load first: the exchange is a locked instruction, which
    // would cost a fast run a good part of its iteration.
    if (stop_requested_.load(std::memory_order_relaxed) && stop_requested_.exchange(false)) {
      Notify(observers_.refresh_list);
      return RunResult::kInterrupted;
    }
  }
  return RunResult::kPaused;
}

RunResult Session::Step() {
  if (stopped_) {
    net_.ResetValues();
    stopped_ = false;
    iteration_ = 0;
  }
  if (iteration_ != 0) {
    if (RunIterations(true)) return StopResult();
    return statement_stop_ != RunResult::kPaused ? statement_stop_ : RunResult::kPaused;
  }
  if (!compiled_) return RunResult::kNotCompiled;
  StartRun();
  return RunResult::kPaused;
}

RunResult Session::StartExecute() {
  if (!compiled_) return RunResult::kNotCompiled;
  stop_requested_.store(false);
  statement_step_ = false;
  breakpoint_line_ = 0;
  net_.ResetValues();
  stopped_ = false;
  ShowHelp("Executing...");
  if (observers_.progress_smooth) observers_.progress_smooth(false);
  iteration_ = 1;
  BeginRun();
  if (tracker_) tracker_->RunStarted(iteration_);
  if (observers_.iteration_reached) observers_.iteration_reached(iteration_);
  return RunResult::kPaused;
}

RunResult Session::StartContinue() {
  if (!compiled_) return RunResult::kNotCompiled;
  stop_requested_.store(false);
  statement_step_ = false;
  breakpoint_line_ = 0;
  if (stopped_) {
    net_.ResetValues();
    stopped_ = false;
    iteration_ = 0;
  }
  if (iteration_ == 0) StartRun();
  ShowHelp("Executing...");
  if (observers_.progress_smooth) observers_.progress_smooth(false);
  return RunResult::kPaused;
}

namespace {
// Large enough never to be used up in practice, so the run ends by a stop, a break or a request.
constexpr std::int64_t kWithoutBudget = std::numeric_limits<std::int64_t>::max();
}  // namespace

RunResult Session::Execute() {
  const RunResult started = StartExecute();
  // kPaused from the start means that the run is ready to go; any other result is handed back
  // without running.
  return started == RunResult::kPaused ? RunBatches(kWithoutBudget) : started;
}

RunResult Session::Continue() {
  const RunResult started = StartContinue();
  return started == RunResult::kPaused ? RunBatches(kWithoutBudget) : started;
}


// --- statements ------------------------------------------------------------------

void Session::EnableStatementTracking(bool on) {
  tracking_wanted_ = on;
  KeepTrackerAsNeeded();
}

void Session::set_break_lines(std::set<int> lines) {
  break_lines_ = std::move(lines);
  KeepTrackerAsNeeded();
}

void Session::SetBreakLine(int line, bool on) {
  if (on) {
    break_lines_.insert(line);
  } else {
    break_lines_.erase(line);
  }
  KeepTrackerAsNeeded();
}

// A tracker made in the middle of a run starts from what fires now.
void Session::KeepTrackerAsNeeded() {
  const bool needed = tracking_wanted_ || statement_step_ || !break_lines_.empty();
  if (!needed || !compiled_) {
    tracker_.reset();
    return;
  }
  if (tracker_) return;
  tracker_ = std::make_unique<StatementTracker>(net_);
  if (iteration_ != 0) tracker_->RunStarted(iteration_);
}

bool Session::StatementStopAfterStep() {
  if (!tracker_) return false;
  const std::vector<StatementEvent>& events = tracker_->events();
  if (events.empty()) return false;
  if (!break_lines_.empty()) {
    for (const StatementEvent& event : events) {
      if (event.kind != StatementEventKind::kStarted) continue;
      const int line = tracker_->statements()[event.statement].line;
      if (break_lines_.count(line) != 0) {
        breakpoint_line_ = line;
        statement_stop_ = RunResult::kBreakpoint;
        return true;
      }
    }
  }
  if (statement_step_) {
    statement_stop_ = RunResult::kStatementStep;
    return true;
  }
  return false;
}

RunResult Session::StartStepStatement() {
  const RunResult started = StartContinue();
  if (started != RunResult::kPaused) return started;
  statement_step_ = true;
  KeepTrackerAsNeeded();
  return started;
}

RunResult Session::StepStatement() {
  const RunResult started = StartStepStatement();
  return started == RunResult::kPaused ? RunBatches(kWithoutBudget) : started;
}

}  // namespace veldor
