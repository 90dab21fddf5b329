#include "notebook/evaluator.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "engine/number_text.h"
#include "notebook/calculator_context.h"
#include "notebook/calculator_parser.h"

namespace veldor {
namespace {

// Bounds both ends: a line may have at most 254 characters, and result text is cut to 255.
constexpr std::size_t kMaxText = 255;

// The keywords, sorted, with their tokens.
struct Keyword {
  const char* word;
  int token;
};
constexpr Keyword kKeywords[] = {
    {"COS", COS},     {"EXP", EXP}, {"LN", LN},   {"LOG", LOG},   {"PI", PI},     {"RAND", RAND},
    {"ROUND", ROUND}, {"SIN", SIN}, {"SQRT", SQRT}, {"TAN", TAN}, {"TRUNC", TRUNC},
};

// Binary search, so kKeywords must stay in ascending order or words in it go unfound. "FOO" lands
// on "LN", differs from it and gives ILLEGAL.
int KeywordToken(std::string upper) {
  const auto* end = std::end(kKeywords);
  const auto* it = std::lower_bound(std::begin(kKeywords), end, upper,
                                    [](const Keyword& k, const std::string& w) { return k.word < w; });
  // The end test comes first because a word sorting after "TRUNC" leaves nothing to dereference.
  return it != end && upper == it->word ? it->token : ILLEGAL;
}

bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the number at |text|'s start: digits, optionally "." and
// digits, optionally an exponent; 0 when none starts there.
std::size_t NumberLength(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  if (n == 0) return 0;
  // A point counts only with a digit behind it: "5." has length 1 and the point becomes the next
  // token. Input uses "." whatever the decimal separator of the result.
  if (n + 1 < text.size() && text[n] == '.' && IsDigit(text[n + 1])) {
    n += 2;
    while (n < text.size() && IsDigit(text[n])) ++n;
  }
  if (n < text.size() && (text[n] == 'E' || text[n] == 'e')) {
    // m looks ahead and n moves only once an exponent digit is found, so "2e+" has length 1 and
    // "e" starts a word.
    std::size_t m = n + 1;
    if (m < text.size() && (text[m] == '+' || text[m] == '-')) ++m;
    if (m < text.size() && IsDigit(text[m])) {
      while (m < text.size() && IsDigit(text[m])) ++m;
      n = m;
    }
  }
  return n;
}

}  // namespace

double Factorial(double value) {
  const double n = std::trunc(value);
  // Written as a negation so that NaN gives 1 too.
  if (!(n > 1)) return 1;
  // From 66 on the product holds 2^64 and wraps to 0; below, the loop is short.
  if (n >= 66) return 0;
  // Unsigned, because wrapping is defined there while signed overflow is not.
  std::uint64_t product = 1;
  for (std::uint64_t k = 2; k <= static_cast<std::uint64_t>(n); ++k) product *= k;
  // Reading the product as signed is what makes 21! negative: modulo 2^64 it is above 2^63.
  return static_cast<double>(static_cast<std::int64_t>(product));
}

double Cosine(double radians) {
  return std::fabs(radians) >= 9223372036854775808.0 ? 0 : std::cos(radians);
}

double Sine(double radians) {
  return std::fabs(radians) >= 9223372036854775808.0 ? 0 : std::sin(radians);
}

// Copies nothing but the separator: the line's text, the variables and the random source must
// outlive the context.
Evaluator::Context::Context(std::string_view text, std::array<double, 26>& vars,
                            const std::function<double()>& draw, char separator)
    : line(text), variables(vars), random(draw), decimal_separator(separator) {}

int Evaluator::Context::NextToken(double* value) {
  while (position < line.size() && line[position] == ' ') ++position;
  if (position > line.size()) return 0;
  if (position == line.size()) {
    ++position;  // the line end, once
    token_text = "\n";
    return '\n';
  }
  const std::string_view rest = line.substr(position);
  std::size_t length = 1;
  int token = static_cast<unsigned char>(rest[0]);
  if (rest[0] == '$' && rest.size() > 1 && std::isalpha(static_cast<unsigned char>(rest[1]))) {
    length = 2;
    token = VAR;
    *value = std::toupper(static_cast<unsigned char>(rest[1])) - 64;
  } else if (IsWordStart(rest[0])) {
    while (length < rest.size() && IsWordChar(rest[length])) ++length;
    std::string upper(rest.substr(0, length));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    token = KeywordToken(upper);
  } else if (const std::size_t number = NumberLength(rest); number > 0) {
    length = number;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + number, *value);
    token = error == std::errc() && end == rest.data() + number ? NUM : ILLEGAL;
  }
  token_text = std::string(rest.substr(0, length));
  position += length;
  if (length >= kMaxText) {
    // The line's own text had room for 255 characters and a token no more;
    // a token that long is refused rather than cut into two.
    fault = true;
    message = "A token of 255 characters or more is too long to evaluate: `" +
              token_text.substr(0, 16) + "...'";
    return ILLEGAL;
  }
  return token;
}

void Evaluator::Context::Report(const char* text) {
  // The first message stands, including one set by a fault.
  if (message) return;
  const std::string what = std::string(text) == "memory exhausted" ? "yyparse stack overflow" : text;
  const std::string heading = what == "syntax error" ? "Error at line " : "Warning at line ";
  message = heading + std::string(line) + ": " + what + " at or before `" + token_text + "'.";
}

void Evaluator::Context::Append(double value) {
  result += GeneralForm(value, decimal_separator);
  if (result.size() > kMaxText) result.resize(kMaxText);
}

bool Evaluator::Context::Checked(double value, double* out) {
  if (std::isinf(value) || std::isnan(value)) {
    fault = true;
    message = std::isnan(value) ? "Invalid floating-point operation" : "Floating-point overflow";
    return false;
  }
  *out = value;
  return true;
}

// Tested before dividing, since 1/0 would otherwise be reported as an overflow and 0/0 as an
// invalid operation.
bool Evaluator::Context::Quotient(double left, double right, double* out) {
  if (right == 0) {
    fault = true;
    message = "Division by zero";
    return false;
  }
  return Checked(left / right, out);
}

// exp(exponent * ln(base)): 0 for a zero base, a fault for a negative one.
bool Evaluator::Context::Power(double base, double exponent, double* out) {
  // Must precede the logarithm: with exponent 0 the formula would be 0 times minus infinity, a
  // NaN. So 0^0 is 0.
  if (base == 0) {
    *out = 0;
    return true;
  }
  if (base < 0) {
    fault = true;
    message = "Power of a negative number";
    return false;
  }
  return Checked(std::exp(exponent * std::log(base)), out);
}

bool Evaluator::Context::SquareRoot(double value, double* out) {
  if (value < 0) {
    fault = true;
    message = "Square root of a negative number";
    return false;
  }
  *out = std::sqrt(value);
  return true;
}

bool Evaluator::Context::Logarithm(double value, int base, double* out) {
  if (value <= 0) {
    fault = true;
    message = "Logarithm of a number that is not positive";
    return false;
  }
  *out = base == 10 ? std::log10(value) : std::log(value);
  return true;
}

Evaluator::Evaluator(std::function<double()> random) : random_(std::move(random)) {}

// One line at a time: what a fault leaves unread is dropped with the line.
Evaluation Evaluator::Evaluate(std::string_view line, char decimal_separator) {
  Evaluation evaluation;
  Context ctx(line, variables_, random_, decimal_separator);
  RunCalculatorParser(ctx);
  evaluation.fault = ctx.fault;
  evaluation.message = ctx.message;
  if (!ctx.fault && !ctx.message) evaluation.result = ctx.result;
  return evaluation;
}

}  // namespace veldor
