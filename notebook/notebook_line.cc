#include "notebook/notebook_line.h"

#include <algorithm>

namespace veldor {

NotebookAnswer AnswerLine(Evaluator& evaluator, std::string_view line,
                          char decimal_separator) {
  const Evaluation evaluation =
      evaluator.Evaluate(line.substr(0, kNotebookLineLimit), decimal_separator);
  NotebookAnswer answer;
  answer.message = evaluation.message;
  if (evaluation.fault) return answer;
  // Results use a point whatever the regional separator, as typed numbers do.
  std::string text = evaluation.result.substr(0, kNotebookLineLimit);
  std::replace(text.begin(), text.end(), ',', '.');
  answer.line = std::move(text);
  return answer;
}

}  // namespace veldor
