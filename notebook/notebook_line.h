// What the Notebook appends for one evaluated line: Ctrl+E in the workbench
// and `veldorc calc` both turn an evaluation into their line here, so that
// the two always write the same text.
#ifndef VELDOR_NOTEBOOK_NOTEBOOK_LINE_H_
#define VELDOR_NOTEBOOK_NOTEBOOK_LINE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "notebook/evaluator.h"

namespace veldor {

// The Notebook takes this many characters of a line, and writes at most
// this many of a result.
inline constexpr std::size_t kNotebookLineLimit = 255;

struct NotebookAnswer {
  // The line to append: the result text with every "," turned into ".",
  // cut to kNotebookLineLimit; "" for an empty line or a syntax error.
  // nullopt after an arithmetic fault, which leaves the Notebook as it was.
  std::optional<std::string> line;
  // The evaluator's message for the user, if it had one.
  std::optional<std::string> message;
};

// Evaluates the first kNotebookLineLimit characters of |line| with
// |evaluator| (whose variables carry over to the next call), the result
// written with |decimal_separator| before the "," is replaced.
NotebookAnswer AnswerLine(Evaluator& evaluator, std::string_view line,
                          char decimal_separator = '.');

}  // namespace veldor

#endif  // VELDOR_NOTEBOOK_NOTEBOOK_LINE_H_
