// ScriptNet: one compiled program as a script drives it, the C++ half of
// the Python module. It owns a Session (so each one has its own net, step
// pool and random generator, and several may run in several threads at
// once) and turns the session's commands into records that the binding
// only converts: a run with its end, its trace (raw activations as
// doubles, filled here, one row per iteration) and its variables; the
// neurons, synapses, cost and listing of the net.
//
// Every run is a run of a fresh `veldorc run`: the random generator starts
// from its fixed state, the input queues start empty and the schedule holds
// the run's inputs only. A name given to a run, a value or a decoding is a
// neuron's name, or a variable of the main program as the variables show it
// ("sum", "table[2]"), which stands for its neuron.
//
// Nothing here knows Python; the binding holds the interpreter lock and
// the interrupt poll (RunRequest::poll).
#ifndef VELDOR_PYTHON_SCRIPT_NET_H_
#define VELDOR_PYTHON_SCRIPT_NET_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/extended.h"
#include "engine/stepper.h"
#include "session/cost_report.h"
#include "session/input_channels.h"
#include "session/net_export.h"
#include "session/session.h"
#include "session/variable_values.h"

namespace veldor {

// One message of a failed compile: the line it names (0 when none) and
// its text exactly as the compiler wrote it.
struct CompileMessage {
  int line = 0;
  std::string text;
};

// The line a compiler message names ("Error at line 3: ..."); 0 for a
// message without one.
int MessageLineNumber(const std::string& text);

struct NeuronRecord {
  std::string name;
  int line = 0;           // the source line of the statement that made it; 0 unknown
  std::string block;      // the construct's block ("ATR3") or symbol key
  std::string construct;  // what made it ("assignment", "SEQ", "variable", ...)
};

// The synapses in list order of their sources, each source's newest first;
// positions count the neurons from 0 in list order.
struct SynapseTable {
  std::vector<std::int64_t> targets;
  std::vector<std::int64_t> sources;
  std::vector<std::int64_t> seconds;  // a product's second factor; -1 for a plain one
  std::vector<double> weights;
  std::vector<std::uint8_t> products;  // 1 for a product synapse
  std::int64_t neurons = 0;
};

struct RunRequest {
  int max_iter = 10000;
  double seed = 0.987;
  // The state the random generator restarts from; without one it starts
  // from its fixed state, as in every fresh session. The seed above is
  // only GuessR's value at the start: the draws that follow come from the
  // generator.
  std::optional<std::uint64_t> random_state;
  // "Uk:START:CYCLE:VALUE", as veldorc's --input.
  std::vector<std::string> inputs;
  std::vector<std::string> watch;
  // The "Stop if" test: a name and the raw value it must hold exactly.
  std::optional<std::string> stop_neuron;
  extended stop_value = 0;
  StepperKind stepper = StepperKind::kAuto;
  std::vector<int> break_lines;
  // Asked every few iterations whether the run must stop (an interrupt);
  // may be empty.
  std::function<bool()> poll;
};

// How a run ended.
struct RunEnd {
  RunResult result = RunResult::kPaused;
  int iteration = 0;
  int breakpoint_line = 0;  // for kBreakpoint
  std::string text;         // veldorc's end line, "end: iteration 57, end neuron fired"
};

struct RunRecord {
  RunEnd end;
  std::vector<std::string> watched;     // the names as given
  std::vector<ValueType> watched_types; // what each watched neuron carries
  // Row-major, one row per iteration reached (from 1), one column per
  // watched name; a name no neuron has reads -255 as in veldorc.
  std::vector<double> trace;
  std::vector<std::int32_t> iterations;  // the iteration of each row
  std::vector<VariableReading> variables;
  // The statements still running at the end, innermost first, as
  // veldorc run --why prints them (after a limit or an interrupt).
  std::vector<std::string> running;
};

class ScriptNet {
 public:
  // Compiles |source|. Returns null with the compiler's messages in
  // |messages| when the program is not accepted.
  static std::unique_ptr<ScriptNet> Compile(const std::string& source, int suffix,
                                            bool keep_unused,
                                            std::vector<CompileMessage>* messages);

  // Runs the program from its start. Returns false with |error| set when
  // an input entry is not "Uk:START:CYCLE:VALUE" with numbers the schedule
  // takes; nothing ran then.
  bool Run(const RunRequest& request, RunRecord* record, std::string* error);

  // Goes on with the current run for |n| iterations (or until it ends), as
  // the workbench's Step does; a fresh net, or one whose run ended, starts
  // a new run first (counter 1) and steps from there. Returns how it ended
  // (kPaused when it did not); |poll| (may be empty) as in RunRequest.
  RunEnd Step(std::int64_t n, const std::function<bool()>& poll = {});

  // Back to the start of a run: values reset, generator back to its fixed
  // state, the start neuron set, counter 1; the next Step goes on from here.
  void Reset();

  int iteration() const { return session_.iteration(); }
  bool HasNeuron(const std::string& name) const;
  extended Value(const std::string& name) const;
  void SetValue(const std::string& name, extended value);
  // The type of what the neuron |name| carries (kOther for circuitry).
  ValueType ContentOf(const std::string& name) const;
  // The variables as the net holds them now.
  std::vector<VariableReading> Variables() const;

  int size() const { return session_.net().neuron_count(); }
  int synapse_count() const { return session_.net().synapse_count(); }
  std::vector<NeuronRecord> Neurons() const;
  SynapseTable Synapses() const;
  std::vector<std::string> Equations() const;
  CostReport Cost() const { return CountCosts(session_.net()); }
  void Export(ExportFormat format, std::ostream& out) const { WriteNet(session_.net(), format, out); }
  // The neuron a name given by the user stands for.
  std::string NeuronOf(const std::string& name) const;
  // The activation that carries |value| when |name| is a variable of the
  // program (an integer rounded to the nearest, a boolean as 1 or 0);
  // nullopt for any other name, whose values are raw.
  std::optional<extended> CodeOfVariable(const std::string& name, double value) const;

 private:
  ScriptNet();
  void IndexVariables();
  RunEnd EndOf(RunResult result) const;
  // Runs |command| with |row| (may be empty) told of every iteration
  // reached and |poll| asked every few; a poll that says stop ends the run
  // with kInterrupted.
  RunResult Observed(const std::function<RunResult()>& command,
                     const std::function<void(int counter)>& row,
                     const std::function<bool()>& poll);
  // Starts every run from the state a fresh session has after the compile,
  // the generator restarted from |random_state| when there is one.
  void Rewind(std::optional<std::uint64_t> random_state = std::nullopt);

  Session session_;
  struct VariableNeuron {
    std::string neuron;
    ValueType type;  // a channel's: the type it carries
  };
  // Variable names ("sum", "table[2]") to their neurons.
  std::unordered_map<std::string, VariableNeuron> variable_neurons_;
};

}  // namespace veldor

#endif  // VELDOR_PYTHON_SCRIPT_NET_H_
