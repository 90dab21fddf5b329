// Session: one open program's compiled net and the run control that both
// shells drive. It owns the Net, the workbench settings, the run state
// (compiled and stopped flags, iteration counter, break neuron and "Stop
// if" value, iteration step and limit), what the last compile found out
// about the program (main block, random neurons), the pseudo-random
// generator and the input channels.
//
// The shells stay thin: a command is one call, its outcome a value. What a
// window shows while a command runs (progress, the neuron list, the
// iteration and help panels) leaves through the observers, which a shell
// may leave empty. The shell keeps its own texts: it reads its edits, hands
// the numbers to the setters below and turns kNotCompiled into its
// "Compile it first" box.
//
// A run goes like this: the start neuron <main block>In is set to 1 (and
// GuessR to the seed when the program uses random values); then each
// iteration runs the stop test (the end neuron <main block>Out is exactly 1,
// or the counter has reached the iteration limit), queues the input values
// due at the coming iteration, feeds ready channels, steps the net, counts
// and gives GuessR a fresh random number. Iterations come in batches of the
// iteration step; the "Stop if" test runs after each whole batch.
#ifndef VELDOR_SESSION_SESSION_H_
#define VELDOR_SESSION_SESSION_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/equations.h"
#include "engine/extended.h"
#include "engine/net.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "naming/roles.h"
#include "session/held_neuron.h"
#include "session/input_channels.h"
#include "session/random_source.h"
#include "session/statement_tracker.h"

namespace veldor {

// What compiles a program into a Net: CompileProgram, or a stand-in in tests.
using CompileFunction = std::function<CompileOutcome(
    const std::vector<std::string>& lines, const CompileOptions& options,
    Net& net, DiagnosticSink& sink)>;

// The texts the run control produces.
inline constexpr std::string_view kCompileFirstText = "Compile it first";
inline constexpr std::string_view kParsingErrorText = "Parsing Error!!!";

// The workbench settings the Options dialog changes. The fourth setting,
// "Remove Unused Neurons", is the Net's own option (Session::net()).
struct SessionSettings {
  // Start value of every block numbering; the main block is "Mn" + it.
  std::int32_t initial_suffix = 0;
  // The value GuessR gets when a run starts (not the generator's state).
  double seed = 0.987;
  // Equation lines use '.' as separator whatever the regional one is.
  bool force_points = true;
  // The regional decimal separator: equation lines, and the value texts of
  // the input schedule.
  char decimal_separator = '.';
};

// What a command came to.
enum class RunResult {
  kNotCompiled,     // nothing ran; the shell shows kCompileFirstText
  kPaused,          // Step did its batch, or only prepared the run
  kEndNeuronFired,  // the stop test found the end neuron exactly 1
  kLimitReached,    // the stop test found the counter at the limit
  kBreak,           // the break neuron held the "Stop if" value after a
                    // batch; the stopped flag stays clear
  kInterrupted,     // RequestStop ended the run between two batches; the
                    // stopped flag stays clear, so Continue goes on
  kBreakpoint,      // a statement on a break line started (at once, also
                    // inside a batch); breakpoint_line() says which line.
                    // The stopped flag stays clear, so Continue goes on
  kStatementStep,   // the step-statement mode stopped: a statement started
                    // or ended in this iteration (the tracker's events());
                    // the stopped flag stays clear
};

struct CompileReport {
  bool accepted = false;
  // "OK : 12 Neurons and 14 Synapses" or "Parsing Error!!!".
  std::string result_text;
};

// Where a command reports what a window would show while it runs. Every
// member may be empty.
struct SessionObservers {
  // The help panel's text: "Compiling...", "Making List...", "Showing
  // Equations...", "Executing...", or "" when a run ended.
  std::function<void(const std::string&)> help_text;
  // The progress bar: a new range, one step, the smooth style on or off.
  std::function<void(int maximum)> progress_reset;
  std::function<void()> progress_step;
  std::function<void(bool smooth)> progress_smooth;
  // Rebuild the neuron list from the net (MakeNeuronList).
  std::function<void()> refresh_list;
  // The iteration panel: "Iter: " + counter.
  std::function<void(int counter)> iteration_shown;
  // The counter is 0 and the break neuron empty again (Compile, Reset): the
  // neuron panel's captions go back and the iteration panel is emptied.
  std::function<void()> run_cleared;
  // The network panel: "" when a compile starts and at Reset, the result
  // text when it ends.
  std::function<void(const std::string&)> network_text;
  // One line of the equation listing after a compile; the listing is only
  // made when this is set.
  std::function<void(const std::string&)> equation_line;
  // The counter has just become |counter| and the values of that iteration
  // are in place: at the start of a run (1, after the start neuron is set)
  // and after every step (after GuessR's new value). For traces.
  std::function<void(int counter)> iteration_reached;
};

class Session {
 public:
  // Compiles with CompileProgram. Defined apart from the rest of the class
  // (target veldor_session_compiler), so that users who bring their own
  // compile function need not link the compiler.
  Session();
  explicit Session(CompileFunction compile);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // --- settings, parameters, observers ----------------------------------------

  SessionSettings& settings() { return settings_; }
  const SessionSettings& settings() const { return settings_; }
  NumberFormat number_format() const;

  // "Remove Unused Neurons" (on at start), kept by the Net.
  bool remove_unused() const { return net_.remove_unused(); }
  void set_remove_unused(bool on) { net_.set_remove_unused(on); }

  // Iterations per batch (1 at start). A step below 1 is taken as 1, so a
  // run always advances and Execute and Continue cannot loop for ever.
  int iteration_step() const { return iteration_step_; }
  void set_iteration_step(int step) { iteration_step_ = step; }

  // The iteration limit of the stop test (10000 at start); 1 or less ends a
  // run before its first step.
  int max_iteration() const { return max_iteration_; }
  void set_max_iteration(int limit) { max_iteration_ = limit; }

  // The neuron the "Stop if" test watches ("" = none); cut to 24
  // characters. Compile and Reset empty it.
  const std::string& break_neuron() const { return break_neuron_.name(); }
  void set_break_neuron(std::string_view name);

  // The "Stop if" value; nullopt (an empty field) switches the test off.
  // The test is exact equality with the break neuron's value.
  const std::optional<extended>& stop_value() const { return stop_value_; }
  void set_stop_value(std::optional<extended> value) { stop_value_ = value; }

  void set_observers(SessionObservers observers) { observers_ = std::move(observers); }

  // --- commands ---------------------------------------------------------------

  // Compiles |lines| into the net, whose old content is dropped; messages
  // go to |sink|. The run state starts afresh (counter 0, no break neuron,
  // flags clear); the compiled flag is set when the program was accepted.
  // When the compile got as far as the program header, the input queues are
  // re-made for the channels it announced. The neuron list is refreshed and
  // the equation listing made (observers) also after a failed compile, over
  // what the compiler had built. The workbench also turns an Iteration Step
  // field of exactly "0" into "1" and a Max. Iteration field of "0" into
  // "10000" here; those are the shell's texts, so the shell does that.
  CompileReport Compile(const std::vector<std::string>& lines,
                        DiagnosticSink& sink);

  // One batch. After an ended run it first resets the values and the
  // counter; at counter 0 it only prepares the run (StartRun) and steps
  // nothing.
  RunResult Step();

  // A new run from reset values, always (counter 1, start neuron set), run
  // until the stop test or the break test ends it.
  RunResult Execute();

  // Goes on with the current run (after a break or single steps) until the
  // stop test or the break test ends it; after an ended run, or before any,
  // starts a new one.
  RunResult Continue();

  // The same two commands in slices, for a shell that must stay responsive:
  // StartExecute and StartContinue prepare the run as Execute and Continue
  // do (kNotCompiled, or kPaused when it is ready), and RunBatches then runs
  // at most |batches| batches of it, each preceded by the stop test and
  // followed by the break test. kPaused means the budget is spent and the
  // run goes on with the next call; any other result ends it as Execute
  // would. Execute and Continue are these with no budget.
  RunResult StartExecute();
  RunResult StartContinue();
  RunResult RunBatches(std::int64_t batches);

  // Asks the running RunBatches (or Execute, Continue) to stop after its
  // current batch, with kInterrupted. Safe from any thread, and from an
  // observer; a request made while nothing runs is dropped by the next
  // Start.
  void RequestStop() { stop_requested_.store(true); }

  // Throws the compiled net away: the net is emptied, the run state cleared
  // and the compiled flag cleared. The schedule and the queues stay.
  void Reset();

  // --- the building blocks of the commands --------------------------------------

  // Prepares a run: start neuron 1, GuessR := seed when the program uses
  // random values, inputs due at iteration 1 queued, list refreshed,
  // counter 1. REQUIRES: the counter is 0.
  void StartRun();

  // Runs one batch of iteration_step() iterations, each preceded by the
  // stop test; the batch ends early when that test holds. With |refresh|
  // the list is refreshed after a batch that ran to its end. Returns
  // whether the stop test cut the batch short.
  bool RunIterations(bool refresh);

  // The stop test: the end neuron is exactly 1, or the counter is at least
  // max_iteration(). Sets the stopped flag to the result.
  bool StopReached();

  // --- statements -----------------------------------------------------------------

  // Keeps a StatementTracker of the compiled program (made again at every
  // compile, told of every run, step and skipped stretch). Off at start;
  // while off, runs cost nothing extra. Break lines and the step-statement
  // mode keep a tracker of their own while they need one, whatever this
  // says.
  void EnableStatementTracking(bool on);
  bool statement_tracking() const { return tracking_wanted_; }
  // The tracker, or null when none is kept (tracking off and no break
  // line, or nothing compiled).
  const StatementTracker* statement_tracker() const { return tracker_.get(); }
  StatementTracker* statement_tracker() { return tracker_.get(); }

  // Breakpoints by source line: a run stops with kBreakpoint in the
  // iteration a statement on one of these lines starts. They survive
  // compiles and resets.
  const std::set<int>& break_lines() const { return break_lines_; }
  void set_break_lines(std::set<int> lines);
  void SetBreakLine(int line, bool on);
  void ClearBreakLines() { set_break_lines({}); }
  // The line of the statement whose start ended the last run with
  // kBreakpoint; 0 otherwise.
  int breakpoint_line() const { return breakpoint_line_; }

  // Step statement: runs until a statement starts or ends (kStatementStep),
  // or the stop test, the break test, a break line or RequestStop ends the
  // run first. At counter 0, and after an ended run, it first starts a new
  // run as Continue does. StartStepStatement prepares it like
  // StartContinue, and RunBatches then goes on in this mode until one of
  // those ends it.
  RunResult StepStatement();
  RunResult StartStepStatement();

  // --- state ---------------------------------------------------------------------

  Net& net() { return net_; }
  const Net& net() const { return net_; }
  InputChannels& input_channels() { return channels_; }
  const InputChannels& input_channels() const { return channels_; }
  RandomSource& random() { return random_; }

  bool compiled() const { return compiled_; }
  bool stopped() const { return stopped_; }
  // The iteration the run has reached; 0 when none has started.
  int iteration() const { return iteration_; }
  // "Mn" + suffix, from the last compile's header ("" before any header).
  const std::string& main_block_name() const { return main_block_name_; }
  std::string start_neuron() const { return In(main_block_name_); }
  std::string end_neuron() const { return Out(main_block_name_); }
  // The guess flag: the last compile made the random neurons.
  bool uses_random() const { return uses_random_; }
  // The main program's variables of the last compile, as written.
  const std::vector<ProgramVariable>& variables() const { return variables_; }

 private:
  void ClearRunState();
  void Notify(const std::function<void()>& observer);
  void ShowHelp(const std::string& text);
  void ResetProgress(int maximum);
  void ListEquationsIfWanted();
  void BeginRun();       // the start neuron, GuessR and iteration 1's inputs
  void RunOneIteration();
  bool BreakHolds() const;
  // How many of the next iterations are sure to change nothing: the net is
  // quiet, no queued value can enter, no input is due. 0 when unknown.
  std::int64_t QuietIterations() const;
  // Moves the counter over |n| quiet iterations as stepping would: the same
  // observer calls and random draws, no step.
  void SkipQuietIterations(std::int64_t n);
  RunResult StopResult() const;

  // Makes or drops the tracker as tracking, break lines and the
  // step-statement mode need it.
  void KeepTrackerAsNeeded();
  // After a step: tells the tracker and says whether the batch must stop
  // here (a break line's start, or an event in step-statement mode).
  bool StatementStopAfterStep();

  CompileFunction compile_;
  Net net_;
  SessionSettings settings_;
  SessionObservers observers_;
  InputChannels channels_;
  RandomSource random_;

  bool compiled_ = false;
  bool stopped_ = false;
  bool end_fired_ = false;  // why the last stop test held
  int iteration_ = 0;
  int iteration_step_ = 1;
  int max_iteration_ = 10000;
  // The neurons every iteration reads, held by slot.
  HeldNeuron break_neuron_;
  HeldNeuron end_neuron_;
  HeldNeuron random_neuron_;
  std::optional<extended> stop_value_;
  std::string main_block_name_;
  bool uses_random_ = false;
  std::vector<ProgramVariable> variables_;
  std::atomic<bool> stop_requested_{false};

  bool tracking_wanted_ = false;
  bool statement_step_ = false;  // the step-statement mode of the run
  std::set<int> break_lines_;
  int breakpoint_line_ = 0;
  RunResult statement_stop_ = RunResult::kPaused;  // why the batch stopped
  std::unique_ptr<StatementTracker> tracker_;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_SESSION_H_
