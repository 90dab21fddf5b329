// Random expressions compiled and run, each result checked against the same
// arithmetic done directly in C++: integers and booleans exactly, reals to
// the coding's step; and integer results at the ends of the coding's range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codes.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

// A real x is carried as 0.5 + x / 2e7 and the step rounds to 13 decimals,
// so the reals a network holds are whole multiples of one tick, 2e-6, and the
// code of t ticks is 0.5 + t * 1e-13, just like the code of the integer t.
// The reference computes reals in ticks, where sums are exact, and keeps only
// expressions whose every intermediate value lies on the grid and well inside
// the range: the network then has nothing to round, and its result must be
// the reference's to the tick.
constexpr int64_t kTicksPerUnit = 500000;
constexpr int64_t kRealBound = 1000000 * kTicksPerUnit;  // |x| <= 10^6

enum class Type { kInteger, kReal, kBoolean };

struct Expr {
  std::string text;
  int64_t value = 0;  // the integer, the real in ticks, or 1 for TRUE
};

struct Variable {
  std::string name;
  Type type;
  int64_t value;
};

// The text of the real |ticks| / 500000, i.e. 2 * ticks millionths: the
// shortest decimal with a point.
std::string RealText(int64_t ticks) {
  const int64_t micro = 2 * (ticks < 0 ? -ticks : ticks);
  std::string fraction = std::to_string(1000000 + micro % 1000000).substr(1);
  while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
  return std::string(ticks < 0 ? "-" : "") + std::to_string(micro / 1000000) + "." + fraction;
}

// The nearest integer to |ticks| / 500000; std::nullopt on a tie, which the
// circuit may settle either way.
std::optional<int64_t> NearestInteger(int64_t ticks) {
  const int64_t magnitude = ticks < 0 ? -ticks : ticks;
  if (magnitude % kTicksPerUnit == kTicksPerUnit / 2) return std::nullopt;
  const int64_t rounded = (magnitude + kTicksPerUnit / 2) / kTicksPerUnit;
  return ticks < 0 ? -rounded : rounded;
}

// Draws random expression trees over the variables it has been told of,
// with every operand fully parenthesized. In |small| mode the literals come
// from a few values close together, so that comparisons meet equal operands
// and reals one tick apart.
class ExpressionMaker {
 public:
  ExpressionMaker(std::mt19937& rng, bool small) : rng_(rng), small_(small) {}

  void Know(const Variable& v) { variables_.push_back(v); }

  Expr Literal(Type type) {
    switch (type) {
      case Type::kInteger: {
        const int64_t n = small_ ? Between(-2, 2) : Between(-1000, 1000);
        // A negative literal is one token, or a negation of a positive one.
        if (n >= 0) return {std::to_string(n), n};
        return {Pick(2) ? "(" + std::to_string(n) + ")" : "(- " + std::to_string(-n) + ")", n};
      }
      case Type::kReal: {
        // Small reals: a few ticks either side of zero, and a few values
        // that multiply onto the grid. Others: mostly quarters, whose
        // products stay on the grid, sometimes any tick up to 100.
        static constexpr int64_t kSmall[] = {-2, -1, 0, 1, 2, 3, 250000, 750000, 1000000};
        const int64_t t = small_     ? kSmall[Pick(std::size(kSmall))]
                          : Pick(4) ? Between(-400, 400) * (kTicksPerUnit / 4)
                                    : Between(-100 * kTicksPerUnit, 100 * kTicksPerUnit);
        if (t >= 0) return {RealText(t), t};
        return {Pick(2) ? "(" + RealText(t) + ")" : "(- " + RealText(-t) + ")", t};
      }
      case Type::kBoolean: {
        const int64_t b = Pick(2);
        return {b ? "TRUE" : "FALSE", b};
      }
    }
    return {};
  }

  // A literal or, every other time, a read of a known variable of |type|.
  Expr Leaf(Type type) {
    std::vector<const Variable*> candidates;
    for (const Variable& v : variables_) {
      if (v.type == type) candidates.push_back(&v);
    }
    if (candidates.empty() || Pick(2)) return Literal(type);
    const Variable& v = *candidates[Pick(candidates.size())];
    return {v.name, v.value};
  }

  Expr Integer(int depth) {
    if (depth == 0 || Pick(5) == 0) return Leaf(Type::kInteger);
    for (;;) {
      switch (Pick(10)) {
        case 0: return Binary(Integer(depth - 1), " + ", Integer(depth - 1), std::plus<>());
        case 1: return Binary(Integer(depth - 1), " - ", Integer(depth - 1), std::minus<>());
        case 2: {
          const Expr e = Integer(depth - 1);
          return {"(- " + e.text + ")", -e.value};
        }
        case 3: return Extremum("MAX", Integer(depth - 1), Integer(depth - 1));
        case 4: return Extremum("MIN", Integer(depth - 1), Integer(depth - 1));
        case 5: return Call("PRED", Integer(depth - 1), -1);
        case 6: return Call("SUCC", Integer(depth - 1), 1);
        case 7: {
          const Expr e = Integer(depth - 1);
          return {"ABS(" + e.text + ")", e.value < 0 ? -e.value : e.value};
        }
        case 8: {
          const Expr e = Integer(depth - 1);
          return {"INTEGER(REAL(" + e.text + "))", e.value};
        }
        case 9: {
          const Expr e = Real(depth - 1);
          const std::optional<int64_t> n = NearestInteger(e.value);
          if (n) return {"INTEGER(" + e.text + ")", *n};
          break;  // a tie: draw again
        }
      }
    }
  }

  Expr Real(int depth) {
    if (depth == 0 || Pick(5) == 0) return Leaf(Type::kReal);
    for (;;) {
      Expr e;
      switch (Pick(8)) {
        case 0: e = Binary(Real(depth - 1), " + ", Real(depth - 1), std::plus<>()); break;
        case 1: e = Binary(Real(depth - 1), " - ", Real(depth - 1), std::minus<>()); break;
        case 2: {
          const Expr a = Real(depth - 1);
          const Expr b = Real(depth - 1);
          // Only products that land on the grid: ticks a * ticks b / 500000.
          const __int128 p = static_cast<__int128>(a.value) * b.value;
          if (p % kTicksPerUnit != 0 || p / kTicksPerUnit > kRealBound ||
              p / kTicksPerUnit < -kRealBound) {
            continue;
          }
          e = {"(" + a.text + " * " + b.text + ")", static_cast<int64_t>(p / kTicksPerUnit)};
          break;
        }
        case 3: {
          const Expr a = Real(depth - 1);
          e = {"(- " + a.text + ")", -a.value};
          break;
        }
        case 4: e = Extremum("MAX", Real(depth - 1), Real(depth - 1)); break;
        case 5: e = Extremum("MIN", Real(depth - 1), Real(depth - 1)); break;
        case 6: {
          const Expr a = Real(depth - 1);
          e = {"ABS(" + a.text + ")", a.value < 0 ? -a.value : a.value};
          break;
        }
        case 7: {
          const Expr n = Integer(depth - 1);
          e = {"REAL(" + n.text + ")", n.value * kTicksPerUnit};
          break;
        }
      }
      if (e.value <= kRealBound && e.value >= -kRealBound) return e;
    }
  }

  // Logic over comparisons of integers, reals and booleans. A comparison's
  // operands are shallow; a quarter of them compare an expression with its
  // own copy.
  Expr Boolean(int depth) {
    if (depth == 0) return Pick(3) ? Comparison(1) : Leaf(Type::kBoolean);
    switch (Pick(6)) {
      case 0: {
        const Expr e = Boolean(depth - 1);
        return {"(NOT " + e.text + ")", !e.value};
      }
      case 1:
        return Binary(Boolean(depth - 1), " AND ", Boolean(depth - 1),
                      [](int64_t a, int64_t b) { return a && b; });
      case 2:
        return Binary(Boolean(depth - 1), " OR ", Boolean(depth - 1),
                      [](int64_t a, int64_t b) { return a || b; });
      case 3: return Compare(Boolean(depth - 1), Boolean(depth - 1));
      default: return Comparison(depth);
    }
  }

 private:
  int64_t Between(int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(rng_);
  }
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  template <typename Op>
  static Expr Binary(const Expr& a, const char* op, const Expr& b, Op apply) {
    return {"(" + a.text + op + b.text + ")", static_cast<int64_t>(apply(a.value, b.value))};
  }
  static Expr Extremum(const char* name, const Expr& a, const Expr& b) {
    const bool max = name[1] == 'A';
    return {std::string(name) + "(" + a.text + ", " + b.text + ")",
            max ? std::max(a.value, b.value) : std::min(a.value, b.value)};
  }
  static Expr Call(const char* name, const Expr& a, int64_t step) {
    return {std::string(name) + "(" + a.text + ")", a.value + step};
  }

  Expr Comparison(int depth) {
    const int operand_depth = static_cast<int>(Pick(std::min(depth, 2) + 1));
    const bool real = Pick(2);
    const Expr a = real ? Real(operand_depth) : Integer(operand_depth);
    const Expr b = Pick(4) == 0 ? a : real ? Real(operand_depth) : Integer(operand_depth);
    return Compare(a, b);
  }

  Expr Compare(const Expr& a, const Expr& b) {
    static constexpr const char* kOps[] = {" = ", " <> ", " < ", " > ", " <= ", " >= "};
    const size_t op = Pick(std::size(kOps));
    const int64_t x = a.value, y = b.value;
    const bool results[] = {x == y, x != y, x < y, x > y, x <= y, x >= y};
    return {"(" + a.text + kOps[op] + b.text + ")", results[op]};
  }

  std::mt19937& rng_;
  bool small_;
  std::vector<Variable> variables_;
};

struct Statement {
  Variable target;  // its name, its type and the value it must end with
  std::string expression;
};

const char* TypeName(Type type) {
  return type == Type::kInteger ? "INTEGER" : type == Type::kReal ? "REAL" : "BOOLEAN";
}

std::string NeuronOf(const Variable& v) {
  const char letter = v.type == Type::kInteger ? 'I' : v.type == Type::kReal ? 'R' : 'B';
  return std::string("VAR") + letter + "Mn0:" + v.name;
}

// |text| broken at blanks into lines of at most 100 characters: the scanner
// reads no more than 255 characters of a line.
std::string Wrapped(const std::string& text) {
  std::string out;
  size_t line_start = 0, last_blank = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == ' ') last_blank = out.size() - 1;
    if (out.size() - line_start > 100 && last_blank != std::string::npos &&
        last_blank > line_start) {
      out[last_blank] = '\n';
      line_start = last_blank + 1;
      last_blank = std::string::npos;
    }
  }
  return out;
}

// Compiles the statements as one SEQ of the main program, with every target
// declared, into |net| and runs it to the end.
void CompileAndRun(const std::vector<Statement>& statements, Net& net) {
  std::string declarations = "VAR";
  for (size_t i = 0; i < statements.size(); ++i) {
    const Variable& v = statements[i].target;
    declarations += std::string(i ? ";\n    " : " ") + v.name + " : " + TypeName(v.type);
  }
  declarations += ";\n";
  std::string body = "SEQ\n";
  for (const Statement& s : statements) {
    body += Wrapped(s.target.name + " := " + s.expression + ";") + "\n";
  }
  body += "ENDSEQ;";
  const std::string text = Program(body, "p(0,0)", declarations);

  const Compiled compiled = CompileText(text, net);
  ASSERT_TRUE(compiled.outcome.accepted)
      << (compiled.messages.empty() ? "" : compiled.messages[0]) << "\n" << text;
  // An assignment of a depth-4 tree takes a few dozen iterations; the limit
  // only stops a program that never ends.
  const int limit = 50 + 400 * static_cast<int>(statements.size());
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 0; t < limit && net.GetValue("Mn0Out") != 1.0L; ++t) net.NetStep();
  ASSERT_EQ(net.GetValue("Mn0Out"), 1.0L) << "no end after " << limit << " iterations\n" << text;
}

// Runs the statements and checks each target's final value.
void RunAndCheck(const std::vector<Statement>& statements) {
  Net net;
  CompileAndRun(statements, net);
  if (testing::Test::HasFatalFailure()) return;
  for (const Statement& s : statements) {
    const Variable& v = s.target;
    const extended code = net.GetValue(NeuronOf(v));
    std::ostringstream actual;
    actual << std::setprecision(20) << "code " << code;
    switch (v.type) {
      case Type::kInteger:
        EXPECT_EQ(DecodeInt(code), std::optional<int64_t>(v.value))
            << v.name << " := " << s.expression << " (" << actual.str() << ")";
        break;
      case Type::kReal:
        // The tick count, read as the integer coding reads its codes.
        EXPECT_EQ(DecodeInt(code), std::optional<int64_t>(v.value))
            << v.name << " := " << s.expression << ": expected " << RealText(v.value)
            << ", got " << DecodeReal(code) << " (" << actual.str() << ")";
        break;
      case Type::kBoolean:
        EXPECT_EQ(code, static_cast<extended>(v.value))
            << v.name << " := " << s.expression << " (" << actual.str() << ")";
        break;
    }
  }
}

constexpr int kPrograms = 8;
constexpr int kExpressionsPerProgram = 20;

// Sets up |count| variables of |type|, named prefix1, prefix2, ..., from
// literals: the statements that assign them come first in the program.
void SetUp(ExpressionMaker& maker, std::vector<Statement>& statements, Type type,
           const std::string& prefix, int count) {
  for (int i = 1; i <= count; ++i) {
    const Expr e = maker.Literal(type);
    const Variable v{prefix + std::to_string(i), type, e.value};
    statements.push_back({v, e.text});
    maker.Know(v);
  }
}

// Each program sets up a few variables, then assigns random trees of
// |depth| of |type| to fresh variables, later trees reading earlier results.
void RunRandomPrograms(Type type, int depth, bool small, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int program = 0; program < kPrograms; ++program) {
    SCOPED_TRACE("program " + std::to_string(program));
    ExpressionMaker maker(rng, small);
    std::vector<Statement> statements;
    SetUp(maker, statements, Type::kInteger, "i", 3);
    SetUp(maker, statements, Type::kReal, "r", 3);
    if (type == Type::kBoolean) SetUp(maker, statements, Type::kBoolean, "b", 2);
    for (int k = 1; k <= kExpressionsPerProgram; ++k) {
      const Expr e = type == Type::kInteger ? maker.Integer(depth)
                     : type == Type::kReal  ? maker.Real(depth)
                                            : maker.Boolean(depth);
      const Variable v{"e" + std::to_string(k), type, e.value};
      statements.push_back({v, e.text});
      maker.Know(v);
    }
    RunAndCheck(statements);
  }
}

TEST(ExpressionRandomTest, IntegerTreesComputeExactly) {
  RunRandomPrograms(Type::kInteger, 4, /*small=*/false, 20240611u);
}

TEST(ExpressionRandomTest, RealTreesComputeToTheTick) {
  RunRandomPrograms(Type::kReal, 4, /*small=*/false, 7719u);
}

TEST(ExpressionRandomTest, ComparisonsAndLogicMatchDirectEvaluation) {
  RunRandomPrograms(Type::kBoolean, 3, /*small=*/true, 31337u);
}

// Integers are exact up to 5 * 10^12, whose code is 1; past either end the
// code stays at 1 or 0, and a later operator works on the saturated code.
TEST(ExpressionRandomTest, IntegersSaturateAtTheEndsOfTheRange) {
  const struct {
    const char* expression;
    extended code;
  } cases[] = {
      {"4000000000000 + 3000000000000", 1.0L},
      {"(- 4000000000000) - 3000000000000", 0.0L},
      {"4999999999998 + 1", 0.9999999999999L},
      {"4999999999999 + 1", 1.0L},
      {"SUCC(5000000000000)", 1.0L},
      {"SUCC(SUCC(4999999999999))", 1.0L},
      {"(-4999999999998) - 1", 0.0000000000001L},
      {"PRED(-5000000000000)", 0.0L},
      {"(- 5000000000000) - 5000000000000", 0.0L},
      {"ABS(-4000000000000) + 2000000000000", 1.0L},
      {"MAX(4000000000000, 3000000000000) + 3000000000000", 1.0L},
      {"MIN(-4000000000000, 3000000000000) - 3000000000000", 0.0L},
      {"(4000000000000 + 3000000000000) - 3000000000000", 0.7L},
      {"(- 4000000000000 - 3000000000000) + 3000000000000", 0.3L},
      {"- (4000000000000 + 3000000000000)", 0.0L},
      {"ABS((- 4000000000000) - 3000000000000)", 1.0L},
      {"6000000000000", 1.0L},  // a literal past the range saturates too
      {"(-6000000000000)", 0.0L},
  };
  std::vector<Statement> statements;
  for (const auto& c : cases) {
    statements.push_back({{"x" + std::to_string(statements.size() + 1), Type::kInteger, 0},
                          c.expression});
  }
  Net net;
  CompileAndRun(statements, net);
  if (HasFatalFailure()) return;
  for (size_t i = 0; i < statements.size(); ++i) {
    EXPECT_EQ(net.GetValue(NeuronOf(statements[i].target)), cases[i].code)
        << std::setprecision(20) << cases[i].expression;
  }
}

}  // namespace
}  // namespace veldor
