#include "cli/report.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

TEST(ReportTest, ValuesUseTheGeneralFormWithPoints) {
  EXPECT_EQ(ValueText(0.5L), "0.5");
  EXPECT_EQ(ValueText(1.0L), "1");
  EXPECT_EQ(ValueText(-255.0L), "-255");
  EXPECT_EQ(ValueText(0.000002L), "2E-6");
  EXPECT_EQ(ValueText(0.5000000000001L), "0.5000000000001");
  // A fraction without end stops at 15 significant digits, while the 13 decimals of the case above
  // are kept in full.
  EXPECT_EQ(ValueText(1.0L / 3), "0.333333333333333");
}

TEST(ReportTest, EndLines) {
  // The empty name and 0 are placeholders, as only kBreak prints them.
  EXPECT_EQ(EndLine(RunResult::kEndNeuronFired, 12, "", 0),
            "end: iteration 12, end neuron fired");
  EXPECT_EQ(EndLine(RunResult::kLimitReached, 10000, "", 0),
            "end: iteration 10000, limit reached");
  EXPECT_EQ(EndLine(RunResult::kInterrupted, 40, "", 0), "end: iteration 40, interrupted");
  EXPECT_EQ(EndLine(RunResult::kBreak, 7, "SEQ1Out", 1.0L),
            "end: iteration 7, stopped by SEQ1Out = 1");
  EXPECT_EQ(EndLine(RunResult::kBreak, 7, "VARIMn0:x", 0.5000000000003L),
            "end: iteration 7, stopped by VARIMn0:x = 0.5000000000003");
}

// The text with a NUL is built with its length, 3, because a plain literal would end at the NUL.
// One UTF-8 literal is split before its "e", which would otherwise be read as a further digit of
// the hex escape. The typed "\x41" shows that backslashes are not escaped, so the output cannot be
// turned back into the input without doubt.
TEST(ReportTest, PrintableEscapesControlBytesOnly) {
  struct Case {
    std::string text;
    const char* printable;
  } cases[] = {
      {"at or before `x'.", "at or before `x'."},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x01\x1f\x7f", "\\x01\\x1F\\x7F"},
      {"tab\tline\nreturn\r", "tab\\x09line\\x0Areturn\\x0D"},
      {"\x1b[31mred", "\\x1B[31mred"},
      {"\\x41 stays", "\\x41 stays"},
      {"Gr\xC3\xB6\xC3\x9F" "e \xFF\x80", "Gr\xC3\xB6\xC3\x9F" "e \xFF\x80"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.printable);
}

TEST(ReportTest, OriginLineComment) {
  EXPECT_EQ(WithOriginLine("A(i+1) = sigma( )", 12), "A(i+1) = sigma( )  // line 12");
  EXPECT_EQ(WithOriginLine("A(i+1) = sigma( )", 0), "A(i+1) = sigma( )");
  EXPECT_EQ(WithOrigin("A(i+1) = sigma( )", 3, "ATR1", "assignment"),
            "A(i+1) = sigma( )  // line 3, ATR1 assignment");
  EXPECT_EQ(WithOrigin("A(i+1) = sigma( )", 0, "GuessR", "random source"),
            "A(i+1) = sigma( )  // GuessR random source");
  EXPECT_EQ(WithOrigin("A(i+1) = sigma( )", 0, "odd", ""), "A(i+1) = sigma( )");
}

}  // namespace
}  // namespace veldor
