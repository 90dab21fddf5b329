#include "frontend/scanner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frontend/parser.h"

namespace veldor {
namespace {


// Holds the text as well as the code, so a row also pins the exact spelling: SEQ and seq share a
// code but differ here. The defaulted equality is what lets whole vectors be compared.
struct Token {
  int code;
  std::string text;
  bool operator==(const Token&) const = default;
};

// GoogleTest prints a mismatch through this operator, for example 298 `x'. It has to stay in the
// namespace of Token, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Token& t) {
  return os << t.code << " `" << t.text << "'";
}

using Lines = std::vector<std::string>;
using Tokens = std::vector<Token>;

// Every token up to end of input; bounded so that a scanner that never ends
// fails the test instead of hanging it.
Tokens ScanAll(Scanner& scanner) {
  Tokens tokens;
  for (int i = 0; i < 10000; ++i) {
    const int code = scanner.NextToken();
    if (code == TOK_YYEOF) break;
    tokens.push_back({code, scanner.TokenText()});
  }
  return tokens;
}

// The null sink means notes are dropped, and the scanner is gone on return. A fatal error
// therefore shows up here only as a stream that stops early.
Tokens Scan(const Lines& lines) {
  Scanner scanner(&lines, nullptr);
  return ScanAll(scanner);
}

struct Case {
  const char* name;
  // Lines carry no newline of their own; the scanner supplies the break between two entries.
  Lines lines;
  Tokens tokens;
};

void ExpectStreams(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Names the row in a failure message. The check below is an EXPECT, so one bad row does not
    // hide the rows after it.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Scan(c.lines), c.tokens);
  }
}

TEST(ScannerTest, Literals) {
  ExpectStreams({
      {"minus before a digit joins the literal", {"x-1"},
       {{TOK_IDENTIFIER, "x"}, {TOK_INTEGER_LITERAL, "-1"}}},
      {"minus before a blank is an operator", {"x - 1"},
       {{TOK_IDENTIFIER, "x"}, {TOK_MINUS, "-"}, {TOK_INTEGER_LITERAL, "1"}}},
      {"negative argument", {"alfaI(-12)"},
       {{TOK_IDENTIFIER, "alfaI"}, {TOK_LPAREN, "("}, {TOK_INTEGER_LITERAL, "-12"},
        {TOK_RPAREN, ")"}}},
      {"number forms", {"1.5e-3 2E10 -0.25 7 -7 1e 2e+5 007"},
       {{TOK_REAL_LITERAL, "1.5e-3"}, {TOK_REAL_LITERAL, "2E10"},
        {TOK_REAL_LITERAL, "-0.25"}, {TOK_INTEGER_LITERAL, "7"},
        {TOK_INTEGER_LITERAL, "-7"}, {TOK_INTEGER_LITERAL, "1"}, {TOK_IDENTIFIER, "e"},
        {TOK_REAL_LITERAL, "2e+5"}, {TOK_INTEGER_LITERAL, "007"}}},
      {"point needs a digit on both sides", {".5 5. -.5"},
       {{TOK_DOT, "."}, {TOK_INTEGER_LITERAL, "5"}, {TOK_INTEGER_LITERAL, "5"},
        {TOK_DOT, "."}, {TOK_MINUS, "-"}, {TOK_DOT, "."}, {TOK_INTEGER_LITERAL, "5"}}},
      {"falling back to the last complete number", {"1..5 1.5.3 1e+x 1.e5"},
       {{TOK_INTEGER_LITERAL, "1"}, {TOK_DOTDOT, ".."}, {TOK_INTEGER_LITERAL, "5"},
        {TOK_REAL_LITERAL, "1.5"}, {TOK_DOT, "."}, {TOK_INTEGER_LITERAL, "3"},
        {TOK_INTEGER_LITERAL, "1"}, {TOK_IDENTIFIER, "e"}, {TOK_PLUS, "+"},
        {TOK_IDENTIFIER, "x"}, {TOK_INTEGER_LITERAL, "1"}, {TOK_DOT, "."},
        {TOK_IDENTIFIER, "e5"}}},
      {"digits then letters", {"12ab"},
       {{TOK_INTEGER_LITERAL, "12"}, {TOK_IDENTIFIER, "ab"}}},
  });
}

TEST(ScannerTest, KeywordsIgnoreLetterCase) {
  ExpectStreams({
      {"one keyword in four cases", {"seq Seq SEQ sEq"},
       {{TOK_SEQ, "seq"}, {TOK_SEQ, "Seq"}, {TOK_SEQ, "SEQ"}, {TOK_SEQ, "sEq"}}},
      {"near misses and predefined names are identifiers",
       {"seq1 _seq SEQ_ sequence In OUT SIGMA alfaR M"},
       {{TOK_IDENTIFIER, "seq1"}, {TOK_IDENTIFIER, "_seq"}, {TOK_IDENTIFIER, "SEQ_"},
        {TOK_IDENTIFIER, "sequence"}, {TOK_IDENTIFIER, "In"}, {TOK_IDENTIFIER, "OUT"},
        {TOK_IDENTIFIER, "SIGMA"}, {TOK_IDENTIFIER, "alfaR"}, {TOK_IDENTIFIER, "M"}}},
  });
}

// The codes are written as plain numbers, not as the named constants, so renumbering a constant
// fails here instead of changing both sides together.
TEST(ScannerTest, EveryKeywordHasItsCode) {
  const std::vector<std::pair<std::string, int>> keywords = {
      {"abort", 257},   {"abs", 258},       {"and", 260},
      {"array", 261},   {"asm", 262},       {"boolean", 264},
      {"break", 265},   {"busy", 266},      {"case", 267},
      {"channel", 268}, {"choose", 270},    {"const", 273},
      {"continue", 274}, {"cycle", 275},    {"delay", 276},
      {"do", 278},      {"else", 281},      {"endasm", 282},
      {"endchoose", 283}, {"enddef", 284},  {"endlock", 285},
      {"endpar", 286},  {"endrecord", 287}, {"endseq", 288},
      {"exception", 290}, {"false", 291},   {"from", 292},
      {"function", 293}, {"guard", 296},    {"if", 299},
      {"integer", 300}, {"is", 301},        {"isempty", 302},
      {"lock", 305},    {"macro", 309},     {"max", 310},
      {"min", 311},     {"nil", 313},       {"noreset", 314},
      {"not", 315},     {"of", 317},        {"or", 318},
      {"par", 319},     {"pred", 321},      {"propagate", 322},
      {"raise", 324},   {"randb", 325},     {"randr", 326},
      {"real", 328},    {"receive", 329},   {"record", 330},
      {"repeat", 331},  {"reset", 332},     {"retry", 333},
      {"return", 334},  {"send", 337},      {"seq", 338},
      {"skip", 340},    {"start", 343},     {"stop", 344},
      {"succ", 345},    {"then", 346},      {"to", 347},
      {"true", 348},    {"try", 349},       {"type", 350},
      {"until", 351},   {"var", 352},       {"veldor", 312},
      {"wait", 353},    {"when", 354},      {"while", 355},
      {"with", 356},
  };
  // Catches a row lost from the table, which the comparison below could not notice because its
  // input and expectation both come from that table.
  ASSERT_EQ(keywords.size(), 73u);
  Lines lines;
  Tokens expected;
  for (const auto& [word, code] : keywords) {
    // One word per line, so the line break alone must separate two keywords.
    lines.push_back(word);
    expected.push_back({code, word});
  }
  EXPECT_EQ(Scan(lines), expected);
}

TEST(ScannerTest, OperatorsAndPunctuation) {
  ExpectStreams({
      {"each with blanks around",
       {":= : , . .. = >= > [ <= ( < - + ] ) ; / * <> != !"},
       {{TOK_ASSIGN, ":="}, {TOK_COLON, ":"}, {TOK_COMMA, ","}, {TOK_DOT, "."},
        {TOK_DOTDOT, ".."}, {TOK_EQUAL, "="}, {TOK_GE, ">="}, {TOK_GT, ">"},
        {TOK_LBRACKET, "["}, {TOK_LE, "<="}, {TOK_LPAREN, "("}, {TOK_LT, "<"},
        {TOK_MINUS, "-"}, {TOK_PLUS, "+"}, {TOK_RBRACKET, "]"}, {TOK_RPAREN, ")"},
        {TOK_SEMICOLON, ";"}, {TOK_SLASH, "/"}, {TOK_STAR, "*"}, {TOK_NOTEQUAL, "<>"},
        {TOK_NOTEQUAL, "!="}, {TOK_ILLEGAL, "!"}}},
      {"both spellings of not equal", {"a <> b", "a != b"},
       {{TOK_IDENTIFIER, "a"}, {TOK_NOTEQUAL, "<>"}, {TOK_IDENTIFIER, "b"},
        {TOK_IDENTIFIER, "a"}, {TOK_NOTEQUAL, "!="}, {TOK_IDENTIFIER, "b"}}},
      {"longest match without blanks", {"a:=b;<>=>==...x:y[*3]"},
       {{TOK_IDENTIFIER, "a"}, {TOK_ASSIGN, ":="}, {TOK_IDENTIFIER, "b"},
        {TOK_SEMICOLON, ";"}, {TOK_NOTEQUAL, "<>"}, {TOK_EQUAL, "="}, {TOK_GE, ">="},
        {TOK_EQUAL, "="}, {TOK_DOTDOT, ".."}, {TOK_DOT, "."}, {TOK_IDENTIFIER, "x"},
        {TOK_COLON, ":"}, {TOK_IDENTIFIER, "y"}, {TOK_LBRACKET, "["}, {TOK_STAR, "*"},
        {TOK_INTEGER_LITERAL, "3"}, {TOK_RBRACKET, "]"}}},
      {"carets", {"RETRY ^^^; ^ ^^ABORT^"},
       {{TOK_RETRY, "RETRY"}, {TOK_CARETS, "^^^"}, {TOK_SEMICOLON, ";"},
        {TOK_CARETS, "^"}, {TOK_CARETS, "^^"}, {TOK_ABORT, "ABORT"}, {TOK_CARETS, "^"}}},
      {"tab and form feed are blanks", {"\ta\fb"},
       {{TOK_IDENTIFIER, "a"}, {TOK_IDENTIFIER, "b"}}},
      {"characters no rule knows", {"\"#$%&?@\\`|}~", "\r\x01\x7f\xc3\xa9",
                                    std::string(1, '\0')},
       {{TOK_ILLEGAL, "\""}, {TOK_ILLEGAL, "#"}, {TOK_ILLEGAL, "$"}, {TOK_ILLEGAL, "%"},
        {TOK_ILLEGAL, "&"}, {TOK_ILLEGAL, "?"}, {TOK_ILLEGAL, "@"}, {TOK_ILLEGAL, "\\"},
        {TOK_ILLEGAL, "`"}, {TOK_ILLEGAL, "|"}, {TOK_ILLEGAL, "}"}, {TOK_ILLEGAL, "~"},
        {TOK_ILLEGAL, "\r"}, {TOK_ILLEGAL, "\x01"}, {TOK_ILLEGAL, "\x7f"},
        {TOK_ILLEGAL, "\xc3"}, {TOK_ILLEGAL, "\xa9"},
        {TOK_ILLEGAL, std::string(1, '\0')}}},
  });
}

TEST(ScannerTest, Strings) {
  ExpectStreams({
      {"doubled quote inside", {"'it''s'"}, {{TOK_STRING_LITERAL, "'it''s'"}}},
      {"two strings", {"'a' 'b'"},
       {{TOK_STRING_LITERAL, "'a'"}, {TOK_STRING_LITERAL, "'b'"}}},
      {"empty quotes are two illegal characters", {"'' x"},
       {{TOK_ILLEGAL, "'"}, {TOK_ILLEGAL, "'"}, {TOK_IDENTIFIER, "x"}}},
      {"a doubled quote alone is a string", {"'''' x"},
       {{TOK_STRING_LITERAL, "''''"}, {TOK_IDENTIFIER, "x"}}},
      {"the second of empty quotes may open a string", {"'' 'y'"},
       {{TOK_ILLEGAL, "'"}, {TOK_STRING_LITERAL, "' '"}, {TOK_IDENTIFIER, "y"},
        {TOK_ILLEGAL, "'"}}},
      {"unclosed quote after a string", {"'a''"},
       {{TOK_STRING_LITERAL, "'a'"}, {TOK_ILLEGAL, "'"}}},
      {"across lines", {"'ab", "cd'"}, {{TOK_STRING_LITERAL, "'ab\ncd'"}}},
      {"unclosed across lines", {"'ab", "cd"},
       {{TOK_ILLEGAL, "'"}, {TOK_IDENTIFIER, "ab"}, {TOK_IDENTIFIER, "cd"}}},
      {"comment openers inside", {"'(* { //'"},
       {{TOK_STRING_LITERAL, "'(* { //'"}}},
  });
}

TEST(ScannerTest, Comments) {
  ExpectStreams({
      {"paren star closed by brace", {"a (* x } b"},
       {{TOK_IDENTIFIER, "a"}, {TOK_IDENTIFIER, "b"}}},
      {"brace closed by star paren", {"a { x *) b"},
       {{TOK_IDENTIFIER, "a"}, {TOK_IDENTIFIER, "b"}}},
      {"stars before the closer", {"a (* x ** *) b"},
       {{TOK_IDENTIFIER, "a"}, {TOK_IDENTIFIER, "b"}}},
      {"no nesting", {"a { (* } b *) c"},
       {{TOK_IDENTIFIER, "a"}, {TOK_IDENTIFIER, "b"}, {TOK_STAR, "*"},
        {TOK_RPAREN, ")"}, {TOK_IDENTIFIER, "c"}}},
      {"the opener's star does not close", {"(*) x *) y"},
       {{TOK_IDENTIFIER, "y"}}},
      {"across lines", {"a {", "b", "} c"},
       {{TOK_IDENTIFIER, "a"}, {TOK_IDENTIFIER, "c"}}},
      {"line comments", {"a // b", "c -- d", "x--1", "e/f"},
       {{TOK_IDENTIFIER, "a"}, {TOK_IDENTIFIER, "c"}, {TOK_IDENTIFIER, "x"},
        {TOK_IDENTIFIER, "e"}, {TOK_SLASH, "/"}, {TOK_IDENTIFIER, "f"}}},
  });
}

TEST(ScannerTest, LongLinesAreCut) {
  const std::string digits(254, '9');
  ExpectStreams({
      {"characters after the 255th are dropped",
       {std::string(254, ' ') + "abc", "b"},
       {{TOK_IDENTIFIER, "a"}, {TOK_IDENTIFIER, "b"}}},
      {"a 254-character token fits", {digits},
       {{TOK_INTEGER_LITERAL, digits}}},
  });
}

TEST(ScannerTest, EveryLineIsRead) {
  ExpectStreams({
      {"last line without a trailing empty line", {"ENDDEF."},
       {{TOK_ENDDEF, "ENDDEF"}, {TOK_DOT, "."}}},
      {"no lines", {}, {}},
  });
}

TEST(ScannerTest, CountsLines) {
  const Lines lines = {"a", "", "  b c", "(* x", "*) d", "", "e"};
  Scanner scanner(&lines, nullptr);
  int callbacks = 0;
  scanner.SetLineReadCallback([&callbacks] { ++callbacks; });
  std::vector<std::pair<std::string, int>> seen;
  while (scanner.NextToken() != TOK_YYEOF) {
    seen.push_back({scanner.TokenText(), scanner.LinesRead()});
  }
  const std::vector<std::pair<std::string, int>> expected = {
      {"a", 1}, {"b", 3}, {"c", 3}, {"d", 5}, {"e", 7}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(scanner.LinesRead(), 7);
  EXPECT_EQ(callbacks, 7);
}

TEST(ScannerTest, EndOfInputRepeats) {
  const Lines lines = {"a"};
  Scanner scanner(&lines, nullptr);
  EXPECT_EQ(scanner.NextToken(), TOK_IDENTIFIER);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(scanner.NextToken(), TOK_YYEOF);
    EXPECT_EQ(scanner.TokenText(), "");
  }
  EXPECT_FALSE(scanner.HasFatalError());
}

TEST(ScannerTest, ResetStartsOver) {
  const Lines first = {"a b c", "d"};
  Scanner scanner(&first, nullptr);
  ASSERT_EQ(scanner.NextToken(), TOK_IDENTIFIER);  // stops in the middle of line 1
  scanner.Reset(&first);
  EXPECT_EQ(scanner.LinesRead(), 0);
  EXPECT_EQ(scanner.TokenText(), "");
  EXPECT_EQ(ScanAll(scanner),
            (Tokens{{TOK_IDENTIFIER, "a"}, {TOK_IDENTIFIER, "b"},
                    {TOK_IDENTIFIER, "c"}, {TOK_IDENTIFIER, "d"}}));
  EXPECT_EQ(scanner.LinesRead(), 2);

  const Lines overflowing = {std::string(255, 'x')};
  scanner.Reset(&overflowing);
  EXPECT_EQ(scanner.NextToken(), TOK_YYEOF);
  ASSERT_TRUE(scanner.HasFatalError());
  const Lines second = {"SKIP;"};
  scanner.Reset(&second);
  EXPECT_FALSE(scanner.HasFatalError());
  EXPECT_EQ(ScanAll(scanner),
            (Tokens{{TOK_SKIP, "SKIP"}, {TOK_SEMICOLON, ";"}}));
}

// A match may read at most 255 characters, the lookahead included.
TEST(ScannerTest, TokenLimitEndsInput) {
  const std::vector<Case> cases = {
      {"a word filling a whole line", {std::string(255, 'x'), "y"}, {}},
      {"a cut line of one word", {std::string(300, 'x')}, {}},
      {"lookahead past a point", {std::string(254, '9') + "."}, {}},
      {"a string across lines", {"x := 'abc", std::string(300, 'z')},
       {{TOK_IDENTIFIER, "x"}, {TOK_ASSIGN, ":="}}},
      {"an unclosed quote", {"x := '';", std::string(300, 'a')},
       {{TOK_IDENTIFIER, "x"}, {TOK_ASSIGN, ":="}, {TOK_ILLEGAL, "'"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scanner scanner(&c.lines, nullptr);
    EXPECT_EQ(ScanAll(scanner), c.tokens);
    EXPECT_EQ(scanner.FatalError(), "token too long (limit is 255 characters)");
    EXPECT_EQ(scanner.NextToken(), TOK_YYEOF);
    EXPECT_EQ(scanner.TokenText(), "");
  }
}

TEST(ScannerTest, UnterminatedCommentIsNotedAndEndsInput) {
  struct CommentCase {
    const char* name;
    Lines lines;
    Tokens tokens;
    std::string note;
  };
  const std::vector<CommentCase> cases = {
      {"paren star", {"a (* b", "c"}, {{TOK_IDENTIFIER, "a"}},
       "unexpected EOF inside comment at line 2"},
      {"brace", {"a {"}, {{TOK_IDENTIFIER, "a"}},
       "unexpected EOF inside comment at line 1"},
      {"star at the very end", {"(* *"}, {},
       "unexpected EOF inside comment at line 1"},
  };
  for (const CommentCase& c : cases) {
    SCOPED_TRACE(c.name);
    CollectingSink sink;
    Scanner scanner(&c.lines, &sink);
    EXPECT_EQ(ScanAll(scanner), c.tokens);
    EXPECT_EQ(sink.notes, std::vector<std::string>{c.note});
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_FALSE(scanner.HasFatalError());
  }
  const Lines lines = {"{"};
  EXPECT_EQ(Scan(lines), Tokens{});  // without a sink
}

// Text past a line's first 255 characters is not read; the user is told.
TEST(ScannerTest, TextPastTheLineLimitIsNoted) {
  const std::string fill(252, ' ');
  const Lines lines = {"a", fill + "b c d", fill + "b    " + std::string(40, ' ')};
  CollectingSink sink;
  Scanner scanner(&lines, &sink);
  EXPECT_EQ(ScanAll(scanner),
            (Tokens{{TOK_IDENTIFIER, "a"}, {TOK_IDENTIFIER, "b"}, {TOK_IDENTIFIER, "c"}, {TOK_IDENTIFIER, "b"}}));
  EXPECT_EQ(sink.notes, std::vector<std::string>{
                            "line 2 is longer than 255 characters: the rest of it is not read"});
}

}  // namespace
}  // namespace veldor
