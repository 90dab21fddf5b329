// What each source line of a program costs in the compiled net: the neurons
// its statement made and the synapses leaving them. Qt-free, so that
// veldorc's cost table and the workbench show the same numbers.
#ifndef VELDOR_SESSION_COST_REPORT_H_
#define VELDOR_SESSION_COST_REPORT_H_

#include <string>
#include <vector>

#include "engine/net.h"

namespace veldor {

// The neurons and synapses one source line made.
struct LineCost {
  int line = 0;      // the source line; 0 for neurons no statement made
  int neurons = 0;
  int synapses = 0;  // those leaving the line's neurons, product synapses too
  // The distinct construct kinds of the line's neurons ("SEQ",
  // "assignment", ...), in the order of their first neuron in the net.
  std::vector<std::string> kinds;
  bool operator==(const LineCost&) const = default;
};

struct CostReport {
  // One entry per line that made at least one neuron, by line number; the
  // line 0 entry, if any, comes last.
  std::vector<LineCost> lines;
  int neurons = 0;   // the sums over |lines|: the net's neuron count
  int synapses = 0;  // and its synapse count
};

// Counts the cost of every line of the program |net| was compiled from.
CostReport CountCosts(const Net& net);

// Orders |lines| costliest first: by neurons, then synapses (both
// descending), then by line number.
void SortBySize(std::vector<LineCost>* lines);

// The report as an aligned table, one string per line without a line
// break: a heading, one row per entry of |report.lines| in their order and
// a last row with the totals, e.g.
//
//    line  neurons  synapses  constructs
//       2        6         5  SEQ, SKIP
//   total        8         7
//
// The line 0 entry shows "-" as its line.
std::vector<std::string> CostTable(const CostReport& report);

}  // namespace veldor

#endif  // VELDOR_SESSION_COST_REPORT_H_
