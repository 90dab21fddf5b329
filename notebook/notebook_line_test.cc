#include "notebook/notebook_line.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

TEST(NotebookLineTest, AnswersAsTheNotebookAppends) {
  Evaluator evaluator([] { return 0.5; });
  const struct {
    const char* line;
    std::optional<std::string> appended;
  } cases[] = {
      {"1/4", "0.25"},
      {"$a:4.5", "4.5"},
      {"$a*2", "9"},   // the variable carries over
      {"", ""},
      {"foo", ""},     // a syntax error appends an empty line
      {"1/0", std::nullopt},  // a fault appends nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnswerLine(evaluator, c.line).line, c.appended) << c.line;
  }
  EXPECT_TRUE(AnswerLine(evaluator, "foo").message.has_value());
}

TEST(NotebookLineTest, AResultUsesAPointWhateverTheSeparator) {
  Evaluator evaluator([] { return 0.5; });
  EXPECT_EQ(AnswerLine(evaluator, "1/4", ',').line, "0.25");
}

// The Notebook reads the first 255 characters of a line: what follows is
// not evaluated.
TEST(NotebookLineTest, TakesTheFirst255CharactersOfALine) {
  std::string line = "1";
  while (line.size() < 255) line += "+1";  // 128 ones in 255 characters
  Evaluator evaluator([] { return 0.5; });
  EXPECT_EQ(AnswerLine(evaluator, line + "+1000").line, "128");
}

}  // namespace
}  // namespace veldor
