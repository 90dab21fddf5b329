// Helpers for tests that compile a small program and watch it run.
#ifndef VELDOR_TESTS_COMPILE_FIXTURE_H_
#define VELDOR_TESTS_COMPILE_FIXTURE_H_

#include <map>
#include <string>
#include <vector>

#include "engine/equations.h"
#include "engine/net.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"

namespace veldor {

struct Compiled {
  CompileOutcome outcome;
  std::vector<std::string> messages;
  std::vector<std::string> notes;
};

// Compiles |text| into |net|.
inline Compiled CompileText(const std::string& text, Net& net, int suffix = 0) {
  CollectingSink sink;
  CompileOptions options;
  options.initial_suffix = suffix;
  Compiled result;
  result.outcome = CompileProgram(SplitLines(text), options, net, sink);
  result.messages = sink.reports;
  result.notes = sink.notes;
  return result;
}

// Compiles |text| and checks that the compile is refused and that its
// first message is |message| ("Warning at line N: |message| at or before
// `token'."), whatever line and token it names.
inline void ExpectRefused(const std::string& text, const std::string& message) {
  Net net;
  const Compiled compiled = CompileText(text, net);
  EXPECT_FALSE(compiled.outcome.accepted) << text;
  ASSERT_FALSE(compiled.messages.empty()) << text;
  const std::string& first = compiled.messages[0];
  const std::size_t colon = first.find(": ");
  const bool names_it = colon != std::string::npos &&
                        first.compare(colon + 2, message.size() + 13,
                                      message + " at or before") == 0;
  EXPECT_TRUE(names_it) << text << "\n  gives: " << first << "\n  wanted: " << message;
}

// Wraps a main statement (and optional declarations) into a program.
inline std::string Program(const std::string& body, const std::string& header = "p(0,0)",
                           const std::string& declarations = "") {
  return "VELDOR " + header + " IS\n" + declarations + body + "\nENDDEF.\n";
}

// The iterations at which each neuron holds exactly 1, after firing the
// start neuron at iteration 0 and stepping |steps| times.
inline std::map<std::string, std::vector<int>> FiringTimes(Net& net, const std::string& start,
                                                           int steps) {
  std::map<std::string, std::vector<int>> times;
  net.ResetValues();
  net.SetValue(start, 1);
  for (int t = 0; t <= steps; ++t) {
    if (t > 0) net.NetStep();
    for (int i = 1; i <= net.neuron_count(); ++i) {
      const NeuronEntry e = net.NeuronAt(i);
      if (e.value == 1.0L) times[e.name].push_back(t);
    }
  }
  return times;
}

// Every line of the listing.
inline std::vector<std::string> Listing(const Net& net) {
  std::vector<std::string> lines;
  ListEquations(net, {}, [&](const std::string& l) { lines.push_back(l); });
  return lines;
}

inline std::vector<std::string> NeuronNames(const Net& net) {
  std::vector<std::string> names;
  for (int i = 1; i <= net.neuron_count(); ++i) names.push_back(net.NeuronAt(i).name);
  return names;
}

}  // namespace veldor

#endif  // VELDOR_TESTS_COMPILE_FIXTURE_H_
