#include "session/scripted_compiler.h"

#include <sstream>

#include "naming/block_prefix.h"
#include "session/number_reading.h"

namespace veldor {
namespace {

// Applies one script line; returns false when the compile must stop.
bool Apply(const std::string& line, const CompileOptions& options, Net& net,
           DiagnosticSink& sink, CompileOutcome& outcome) {
  std::istringstream words(line);
  std::string op, a, b, c;
  words >> op;
  if (op.empty()) return true;
  if (op == "report" || op == "note") {
    std::string text;
    std::getline(words >> std::ws, text);
    if (op == "note") {
      sink.Note(text);
      return true;
    }
    sink.Report(text);
    return false;
  }
  words >> a >> b >> c;
  if (op == "header" && ReadInteger(a)) {
    outcome.main_block_name = RootPrefix(options.initial_suffix);
    outcome.input_channels = *ReadInteger(a);
    outcome.output_channels = 0;
    outcome.uses_random = b == "random";
    return true;
  }
  if (op == "line" && ReadInteger(a)) {
    net.SetOriginLine(*ReadInteger(a));
    return true;
  }
  if (op == "neuron" && ReadReal(b, '.')) {
    net.AddNeuron(a, *ReadReal(b, '.'));
    return true;
  }
  if (op == "synapse" && ReadReal(c, '.')) {
    net.AddSynapse(a, b, *ReadReal(c, '.'));
    return true;
  }
  sink.Report("bad script line: " + line);
  return false;
}

}  // namespace

CompileOutcome CompileScript(const std::vector<std::string>& lines,
                             const CompileOptions& options, Net& net,
                             DiagnosticSink& sink) {
  net.ClearNet();
  CompileOutcome outcome;
  for (const std::string& line : lines) {
    // Called before the line is applied, so a line that stops the compile is counted too.
    if (options.on_line_read) options.on_line_read();
    // Returns without setting accepted; whatever earlier lines added stays in the net.
    if (!Apply(line, options, net, sink, outcome)) return outcome;
  }
  if (net.remove_unused()) net.RemoveUnusedNeurons();
  outcome.accepted = true;
  return outcome;
}

}  // namespace veldor
