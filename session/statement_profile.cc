#include "session/statement_profile.h"

#include <algorithm>
#include <array>

namespace veldor {
namespace {

std::string Moment(int iteration) { return iteration == 0 ? "-" : std::to_string(iteration); }

std::string JsonMoment(int iteration) {
  return iteration == 0 ? "null" : std::to_string(iteration);
}

std::string JsonEntry(const LineProfile& p, bool with_line) {
  std::string text = "{";
  if (with_line) text += "\"line\": " + std::to_string(p.line) + ", ";
  text += "\"starts\": " + std::to_string(p.starts) +
          ", \"running\": " + std::to_string(p.running_iterations) +
          ", \"first\": " + JsonMoment(p.first_start) + ", \"last\": " + JsonMoment(p.last_end) +
          ", \"updates\": " + std::to_string(p.neuron_updates) + "}";
  return text;
}

}  // namespace

LineProfile ProfileTotal(const std::vector<LineProfile>& lines) {
  LineProfile total;
  for (const LineProfile& p : lines) {
    total.starts += p.starts;
    total.running_iterations += p.running_iterations;
    total.neuron_updates += p.neuron_updates;
    if (p.first_start != 0 && (total.first_start == 0 || p.first_start < total.first_start)) {
      total.first_start = p.first_start;
    }
    total.last_end = std::max(total.last_end, p.last_end);
  }
  return total;
}

void SortByTime(std::vector<LineProfile>* lines) {
  std::stable_sort(lines->begin(), lines->end(), [](const LineProfile& a, const LineProfile& b) {
    if (a.running_iterations != b.running_iterations) {
      return a.running_iterations > b.running_iterations;
    }
    if (a.neuron_updates != b.neuron_updates) return a.neuron_updates > b.neuron_updates;
    return a.line < b.line;
  });
}

std::vector<std::string> ProfileTable(const std::vector<LineProfile>& lines) {
  using Row = std::array<std::string, 6>;
  std::vector<Row> rows = {{"line", "starts", "running", "first", "last", "updates"}};
  auto row = [](const std::string& line, const LineProfile& p) {
    return Row{line, std::to_string(p.starts), std::to_string(p.running_iterations),
               Moment(p.first_start), Moment(p.last_end), std::to_string(p.neuron_updates)};
  };
  for (const LineProfile& p : lines) rows.push_back(row(std::to_string(p.line), p));
  rows.push_back(row("total", ProfileTotal(lines)));
  std::array<std::size_t, 6> width{};
  for (const Row& r : rows) {
    for (std::size_t c = 0; c < r.size(); ++c) width[c] = std::max(width[c], r[c].size());
  }
  std::vector<std::string> table;
  for (const Row& r : rows) {
    std::string text;
    for (std::size_t c = 0; c < r.size(); ++c) {
      if (c > 0) text += "  ";
      text += std::string(width[c] - r[c].size(), ' ') + r[c];
    }
    table.push_back(text);
  }
  return table;
}

std::string ProfileJson(const std::vector<LineProfile>& lines) {
  std::string text = "{\"lines\": [";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += ", ";
    text += JsonEntry(lines[i], true);
  }
  return text + "], \"total\": " + JsonEntry(ProfileTotal(lines), false) + "}";
}

}  // namespace veldor
