// The statement profile of a run as a table or as JSON: what veldorc
// profile prints, and what a window may show. Qt-free.
#ifndef VELDOR_SESSION_STATEMENT_PROFILE_H_
#define VELDOR_SESSION_STATEMENT_PROFILE_H_

#include <string>
#include <vector>

#include "session/statement_tracker.h"

namespace veldor {

// The sums over every line: starts, running iterations and neuron updates
// added up, the earliest first start and the latest last end (0: none).
LineProfile ProfileTotal(const std::vector<LineProfile>& lines);

// Orders |lines| by the time spent: running iterations, then neuron
// updates (both descending), then line number.
void SortByTime(std::vector<LineProfile>* lines);

// An aligned table, one string per line without a line break: a heading,
// one row per entry of |lines| in their order, the totals last, e.g.
//
//    line  starts  running  first  last  updates
//      12       1      290      2   291     1234
//   total      45     1234      2   291     9999
//
// A line that never started or never ended shows "-" as its first or last.
std::vector<std::string> ProfileTable(const std::vector<LineProfile>& lines);

// The same as one JSON object: {"lines": [{"line": 12, "starts": 1,
// "running": 290, "first": 2, "last": 291, "updates": 1234}, ...],
// "total": {...}}, with null for a first or last that never happened.
std::string ProfileJson(const std::vector<LineProfile>& lines);

}  // namespace veldor

#endif  // VELDOR_SESSION_STATEMENT_PROFILE_H_
