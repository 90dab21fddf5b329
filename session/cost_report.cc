#include "session/cost_report.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

#include "naming/constructs.h"

namespace veldor {
namespace {

// A linear search instead of a set, because the kinds must keep the order in which they were first
// met.
void AddKind(const std::string& kind, std::vector<std::string>* kinds) {
  if (kind.empty()) return;
  if (std::find(kinds->begin(), kinds->end(), kind) == kinds->end()) kinds->push_back(kind);
}

std::string LineText(int line) { return line > 0 ? std::to_string(line) : "-"; }

std::string KindList(const std::vector<std::string>& kinds) {
  std::string list;
  for (const std::string& kind : kinds) list += (list.empty() ? "" : ", ") + kind;
  return list;
}

// |text| right-aligned in |width| columns.
std::string Right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

}  // namespace

CostReport CountCosts(const Net& net) {
  std::map<int, LineCost> by_line;
  CostReport report;
  // Neurons are numbered from 1, so the count itself is a valid index.
  for (int i = 1; i <= net.neuron_count(); ++i) {
    const std::string name = net.NeuronAt(i).name;
    const int line = std::max(0, net.OriginLineOf(name));
    LineCost& cost = by_line[line];
    cost.line = line;
    ++cost.neurons;
    // Counting a synapse only at the neuron it leaves keeps it from being counted twice.
    cost.synapses += static_cast<int>(net.OutgoingSynapses(name).size());
    AddKind(ConstructOfNeuron(name).kind, &cost.kinds);
  }
  for (auto& [line, cost] : by_line) {
    if (line > 0) report.lines.push_back(cost);
  }
  // The count test matters: by_line[0] alone would create an empty entry.
  if (by_line.count(0) > 0) report.lines.push_back(by_line[0]);
  for (const LineCost& cost : report.lines) {
    report.neurons += cost.neurons;
    report.synapses += cost.synapses;
  }
  return report;
}

void SortBySize(std::vector<LineCost>* lines) {
  // Line 0 sorts as the last line would, so equal costs keep source order.
  const auto key = [](const LineCost& c) {
    // Negated counts turn ascending order into largest first: 6 neurons with 6 synapses gives (-6,
    // -6), ahead of (-6, -2) for 6 with 2.
    return std::make_tuple(-c.neurons, -c.synapses, c.line > 0 ? c.line : INT32_MAX);
  };
  std::stable_sort(lines->begin(), lines->end(),
                   [&key](const LineCost& a, const LineCost& b) { return key(a) < key(b); });
}

std::vector<std::string> CostTable(const CostReport& report) {
  std::size_t line_width = 5;  // "total"
  for (const LineCost& cost : report.lines) {
    line_width = std::max(line_width, LineText(cost.line).size());
  }
  // The totals are the widest counts.
  const std::size_t neuron_width = std::max<std::size_t>(7, std::to_string(report.neurons).size());
  // The minimum widths here and above are the lengths of the headings "neurons" and "synapses".
  const std::size_t synapse_width =
      std::max<std::size_t>(8, std::to_string(report.synapses).size());
  const auto row = [&](const std::string& line, const std::string& neurons,
                       const std::string& synapses, const std::string& kinds) {
    std::string text = Right(line, line_width) + "  " + Right(neurons, neuron_width) + "  " +
                       Right(synapses, synapse_width);
    // Without kinds, as in the totals row, the gap is left off so the row has no trailing spaces.
    return kinds.empty() ? text : text + "  " + kinds;
  };
  std::vector<std::string> table;
  table.push_back(row("line", "neurons", "synapses", "constructs"));
  for (const LineCost& cost : report.lines) {
    table.push_back(row(LineText(cost.line), std::to_string(cost.neurons),
                        std::to_string(cost.synapses), KindList(cost.kinds)));
  }
  table.push_back(row("total", std::to_string(report.neurons), std::to_string(report.synapses), ""));
  return table;
}

}  // namespace veldor
