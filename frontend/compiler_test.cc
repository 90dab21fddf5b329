#include "frontend/compiler.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

TEST(SplitLinesTest, EveryLineBreakEndsALine) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},            // a final break starts no further line
      {"a\n\n", {"a", ""}},
      {"a\r\nb\rc\n", {"a", "b", "c"}},
      {"\n\nENDDEF.", {"", "", "ENDDEF."}},
      {"\xEF\xBB\xBFVELDOR\n", {"VELDOR"}},  // a byte-order mark is no text
      {"a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}},  // only at the very start
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace veldor
