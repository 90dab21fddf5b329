#include "progen/program_generator.h"

#include "progen/differential_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace veldor::progen {
namespace {

// splitmix64: small, fast and the same everywhere (the standard
// distributions are not).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }

 private:
  std::uint64_t state_;
};

enum Kind { kInteger = 0, kReal = 1, kBoolean = 2 };
constexpr std::array<const char*, 3> kTypeNames = {"INTEGER", "REAL", "BOOLEAN"};

struct ArrayVar {
  std::string name;
  Kind kind;
  int size;
};

// Variables by kind, and arrays.
struct Vars {
  std::array<std::vector<std::string>, 3> scalars;
  std::vector<ArrayVar> arrays;
};

struct Param {
  std::string name;
  Kind kind;
  bool by_reference;
};

struct Function {
  std::string name;
  bool has_result;
  Kind result;
  std::vector<Param> params;
};

// Where a statement is generated: what it may touch and which escapes
// (BREAK, ABORT carets, RAISE) reach something that handles them.
struct Context {
  Vars owned;        // read and written by this process alone
  int depth = 0;
  bool in_loop = false;
  int scopes = 0;    // SEQ scopes that ABORT/RETRY carets may reach
  // Exceptions that a handler on the way out catches, each with the SEQs
  // between here and its handler: the compiler passes an uncaught
  // exception on by one block only, so at most one.
  std::vector<std::pair<std::string, int>> exceptions;
  bool concurrent = false;  // under a PAR: the shared counter only under LOCK
  bool in_function = false;
  bool in_lock = false;
  // Under a TRY: a call's time depends on its turn and its body, and a TRY
  // that gives up in the middle of one leaves the function half run.
  bool no_calls = false;
};

std::string IntText(long long value) {
  return value < 0 ? "(" + std::to_string(value) + ")" : std::to_string(value);
}

std::string RealText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return value < 0 ? std::string("(") + text + ")" : std::string(text);
}

// IF cond THEN yes ELSE no, with two simple processes as its branches.
ProgramNode IfThen(const std::string& condition, const std::string& yes, const std::string& no) {
  std::vector<ProgramNode> parts;
  parts.push_back(ProgramNode::Line(yes, false));
  parts.push_back(ProgramNode::Line("ELSE", false));
  parts.push_back(ProgramNode::Line(no, false));
  return ProgramNode::Block("IF " + condition + " THEN", std::move(parts), ";");
}

class Generator {
 public:
  Generator(std::uint64_t seed, const GeneratorLimits& limits)
      : random_(seed), limits_(limits), budget_(limits.max_statements) {}

  ProgramNode Program(std::uint64_t seed);

 private:
  // --- declarations ---
  std::string Fresh(const std::string& prefix) { return prefix + std::to_string(next_name_++); }
  std::string GlobalScalar(Kind kind, const std::string& prefix);
  std::string TimeConstant(int value);
  void DeclareBasics();
  void DeclareFunctions();
  ProgramNode FunctionNode(const Function& function);

  // --- expressions ---
  std::string Expr(Kind kind, const Context& ctx, int depth);
  std::string NamedLeaf(Kind kind, const Context& ctx, int names);
  std::string IntLeaf(const Context& ctx);
  std::string RealLeaf(const Context& ctx);
  std::string BoolLeaf(const Context& ctx);
  std::string Comparison(const Context& ctx, int depth);
  std::string ValueCall(Kind kind, const Context& ctx);
  std::string Readable(Kind kind, const Context& ctx);
  const ArrayVar* ArrayOf(Kind kind, const Context& ctx);

  // --- statements ---
  std::vector<ProgramNode> List(const Context& ctx, int count);
  void Statement(const Context& ctx, std::vector<ProgramNode>* out);
  bool Assignment(const Context& ctx, std::vector<ProgramNode>* out);
  bool ElementAssignment(const Context& ctx, std::vector<ProgramNode>* out);
  ProgramNode IfBranch(const Context& ctx);
  void If(const Context& ctx, std::vector<ProgramNode>* out);
  void Loop(const Context& ctx, std::vector<ProgramNode>* out);
  void NestedSeq(const Context& ctx, std::vector<ProgramNode>* out);
  void Par(const Context& ctx, std::vector<ProgramNode>* out);
  void TrySeq(const Context& ctx, std::vector<ProgramNode>* out);
  void Raise(const Context& ctx, std::vector<ProgramNode>* out);
  void LoopExit(const Context& ctx, std::vector<ProgramNode>* out);
  void ScopeExit(const Context& ctx, std::vector<ProgramNode>* out);
  void Lock(const Context& ctx, std::vector<ProgramNode>* out);
  bool Call(const Context& ctx, std::vector<ProgramNode>* out);
  void Timer(const Context& ctx, std::vector<ProgramNode>* out);
  void GuardRun(const Context& ctx, std::vector<ProgramNode>* out);
  void ChannelPair(const Context& ctx, std::vector<ProgramNode>* out);
  // The context inside a SEQ (a scope of its own) within |ctx|.
  Context InnerSeq(const Context& ctx) const {
    Context inner = Inner(ctx);
    ++inner.scopes;
    std::vector<std::pair<std::string, int>> reachable;
    for (const auto& [name, blocks] : ctx.exceptions) {
      if (blocks < 1) reachable.emplace_back(name, blocks + 1);
    }
    inner.exceptions = std::move(reachable);
    return inner;
  }
  // A computed index: the lowest integer (code 0, also what a variable
  // never written holds) would never start the array's access, so the
  // index is kept above it.
  std::string Index(const Context& ctx, int depth) {
    return "MAX(" + Expr(kInteger, ctx, depth) + ", " + IntText(-random_.Between(1, 3)) + ")";
  }
  Context Inner(const Context& ctx) const {
    Context inner = ctx;
    ++inner.depth;
    return inner;
  }
  // A context for a block that barriers escapes: nothing inside may leave it.
  Context Barrier(const Context& ctx) const {
    Context inner = Inner(ctx);
    inner.in_loop = false;
    inner.scopes = 0;
    inner.exceptions.clear();
    return inner;
  }
  bool CanNest(const Context& ctx) const { return ctx.depth < limits_.max_depth && budget_ > 0; }

  Random random_;
  GeneratorLimits limits_;
  int budget_;
  int next_name_ = 0;
  Vars globals_;
  std::vector<std::pair<std::string, std::string>> constants_;  // name, literal
  std::array<std::vector<std::string>, 3> constant_names_;
  std::vector<std::string> counters_;   // loop and retry counters, INTEGER
  std::vector<std::string> channels_;
  std::vector<std::string> guards_;
  std::vector<ProgramNode> guard_attachments_;
  std::vector<Function> functions_;
  std::vector<ProgramNode> function_nodes_;
  std::vector<std::string> retry_counters_;
  std::string shared_counter_;
  std::string closing_;  // an exception raised and not yet handled
};

// --- declarations -----------------------------------------------------------

std::string Generator::GlobalScalar(Kind kind, const std::string& prefix) {
  std::string name = Fresh(prefix);
  globals_.scalars[kind].push_back(name);
  return name;
}

std::string Generator::TimeConstant(int value) {
  std::string name = Fresh("t");
  constants_.emplace_back(name, std::to_string(value));
  return name;
}

void Generator::DeclareBasics() {
  for (int i = 0, n = random_.Between(2, 4); i < n; ++i) GlobalScalar(kInteger, "i");
  for (int i = 0, n = random_.Between(1, 3); i < n; ++i) GlobalScalar(kReal, "r");
  for (int i = 0, n = random_.Between(1, 3); i < n; ++i) GlobalScalar(kBoolean, "b");
  for (int i = 0, n = random_.Between(0, 2); i < n; ++i) {
    const Kind kind = random_.Chance(60) ? kInteger : (random_.Chance(70) ? kReal : kBoolean);
    globals_.arrays.push_back({Fresh("a"), kind, random_.Between(1, 4)});
  }
  for (int i = 0, n = random_.Between(0, 2); i < n; ++i) {
    const Kind kind = static_cast<Kind>(random_.Below(3));
    std::string name = Fresh("c");
    std::string literal = kind == kInteger ? std::to_string(random_.Between(-9, 9))
                          : kind == kReal  ? RealText(random_.Between(-80, 80) * 0.25)
                                           : (random_.Chance(50) ? "TRUE" : "FALSE");
    if (literal.front() == '(') literal = literal.substr(1, literal.size() - 2);
    constants_.emplace_back(name, literal);
    constant_names_[kind].push_back(name);
  }
  // The shared counter is only ever added to under its LOCK, from a small
  // start: near the ends of the range saturation would make the order of
  // the additions matter.
  if (random_.Chance(60)) {
    shared_counter_ = Fresh("shared");
    counters_.push_back(shared_counter_);
  }
}

void Generator::DeclareFunctions() {
  for (int f = 0, n = random_.Between(0, 2); f < n; ++f) {
    Function function;
    function.name = Fresh("f");
    function.has_result = random_.Chance(70);
    function.result = static_cast<Kind>(random_.Below(3));
    for (int p = 0, count = random_.Between(1, 3); p < count; ++p) {
      function.params.push_back({Fresh("p"), static_cast<Kind>(random_.Below(3)),
                                 random_.Chance(40)});
    }
    if (!function.has_result &&
        std::none_of(function.params.begin(), function.params.end(),
                     [](const Param& p) { return p.by_reference; })) {
      function.params.front().by_reference = true;
    }
    function_nodes_.push_back(FunctionNode(function));
    functions_.push_back(std::move(function));
  }
}

// A function's body reads and writes only its parameters and locals.
ProgramNode Generator::FunctionNode(const Function& function) {
  std::string head = "FUNCTION " + function.name + "(";
  Context ctx;
  ctx.in_function = true;
  ctx.depth = limits_.max_depth - 2;
  for (std::size_t i = 0; i < function.params.size(); ++i) {
    const Param& p = function.params[i];
    if (i > 0) head += "; ";
    head += std::string(p.by_reference ? "VAR " : "") + p.name + " : " + kTypeNames[p.kind];
    ctx.owned.scalars[p.kind].push_back(p.name);
  }
  head += ") IS ";
  head += function.has_result ? kTypeNames[function.result] : "NIL";
  std::vector<ProgramNode> body;
  std::string result;
  std::string locals;
  // The body's loop counters are its own locals: a global one would be
  // written by every call, and calls that take turns in an order of their
  // token's would leave it as the last one left it.
  const std::size_t first_counter = counters_.size();
  if (function.has_result) {
    result = Fresh("s");
    locals = result + " : " + kTypeNames[function.result] + "; ";
    ctx.owned.scalars[function.result].push_back(result);
    body.push_back(ProgramNode::Line(result + " := " + Expr(function.result, ctx, 1) + ";", false));
  }
  const int saved = budget_;
  budget_ = 4;
  for (ProgramNode& node : List(ctx, random_.Between(1, 3))) body.push_back(std::move(node));
  budget_ = saved;
  // RETURN leaves the body's SEQ: nothing after it in the body runs.
  if (function.has_result && random_.Chance(30)) {
    ProgramNode early = IfThen(Expr(kBoolean, ctx, 1), "RETURN " + result, "SKIP");
    body.insert(body.begin() + 1 + random_.Below(static_cast<int>(body.size())), std::move(early));
    for (ProgramNode& node : List(ctx, 1)) body.insert(body.end(), std::move(node));
  }
  if (function.has_result) body.push_back(ProgramNode::Line("RETURN " + result + ";", false));
  if (counters_.size() > first_counter) {
    std::string names;
    for (std::size_t i = first_counter; i < counters_.size(); ++i) {
      names += (names.empty() ? "" : ", ") + counters_[i];
    }
    locals += names + " : INTEGER; ";
    counters_.resize(first_counter);
  }
  if (!locals.empty()) locals = "VAR " + locals + ";";
  std::vector<ProgramNode> parts;
  parts.push_back(ProgramNode::Line(head, false));
  ProgramNode seq = ProgramNode::Block("SEQ", std::move(body), "ENDSEQ;", false);
  seq.when_empty = "SKIP;";
  if (!locals.empty()) seq.children.insert(seq.children.begin(), ProgramNode::Line(locals, false));
  parts.push_back(std::move(seq));
  return ProgramNode::Block("", std::move(parts), "", false);
}

// --- expressions ------------------------------------------------------------

std::string Generator::Readable(Kind kind, const Context& ctx) {
  std::vector<std::string> names = ctx.owned.scalars[kind];
  if (!ctx.in_function) {
    names.insert(names.end(), constant_names_[kind].begin(), constant_names_[kind].end());
  }
  if (names.empty()) return "";
  return random_.Pick(names);
}

const ArrayVar* Generator::ArrayOf(Kind kind, const Context& ctx) {
  std::vector<const ArrayVar*> found;
  for (const ArrayVar& a : ctx.owned.arrays) {
    if (a.kind == kind) found.push_back(&a);
  }
  if (found.empty()) return nullptr;
  return random_.Pick(found);
}

// A variable or constant of |kind| (|names| tenths of the time), or an
// element with a constant index, in or out of range (one tenth); "" for a
// literal, or when there is none of the picked sort.
std::string Generator::NamedLeaf(Kind kind, const Context& ctx, int names) {
  const int pick = random_.Below(10);
  if (pick < names) return Readable(kind, ctx);
  if (pick == names) {
    if (const ArrayVar* a = ArrayOf(kind, ctx)) {
      return a->name + "[*" + std::to_string(random_.Between(0, a->size + 1)) + "]";
    }
  }
  return "";
}

std::string Generator::IntLeaf(const Context& ctx) {
  if (std::string named = NamedLeaf(kInteger, ctx, 4); !named.empty()) return named;
  if (random_.Chance(4)) {
    static const std::vector<long long> kLarge = {
        5'000'000'000'000LL, -5'000'000'000'000LL, 4'999'999'999'999LL, 3'000'000'000'000LL,
        -2'500'000'000'000LL, 9'000'000'000'000'000'000LL};
    return IntText(random_.Pick(kLarge));
  }
  return IntText(random_.Between(-20, 20));
}

std::string Generator::RealLeaf(const Context& ctx) {
  if (std::string named = NamedLeaf(kReal, ctx, 4); !named.empty()) return named;
  if (random_.Chance(4)) return RealText(random_.Chance(50) ? 9'999'000.5 : -9'999'000.5);
  return RealText(random_.Between(-800, 800) * 0.125);
}

std::string Generator::BoolLeaf(const Context& ctx) {
  if (std::string named = NamedLeaf(kBoolean, ctx, 5); !named.empty()) return named;
  return random_.Chance(50) ? "TRUE" : "FALSE";
}

// A call of a function with value parameters only, as an operand: calls of
// one function take turns, and with no VAR parameter none writes anything
// back, so two in one expression still mean one answer.
std::string Generator::ValueCall(Kind kind, const Context& ctx) {
  std::vector<const Function*> fitting;
  for (const Function& f : functions_) {
    const bool by_value = std::none_of(f.params.begin(), f.params.end(),
                                       [](const Param& p) { return p.by_reference; });
    if (f.has_result && f.result == kind && by_value) fitting.push_back(&f);
  }
  if (fitting.empty()) return "";
  const Function& f = *random_.Pick(fitting);
  std::string args;
  for (const Param& p : f.params) {
    const std::string arg = Readable(p.kind, ctx);
    if (arg.empty()) return "";
    args += (args.empty() ? "" : ", ") + arg;
  }
  return f.name + "(" + args + ")";
}

std::string Generator::Comparison(const Context& ctx, int depth) {
  static const std::vector<std::string> kOrdered = {" = ", " <> ", " < ", " > ", " <= ", " >= "};
  static const std::vector<std::string> kEquality = {" = ", " <> "};
  const Kind kind = static_cast<Kind>(random_.Below(3));
  const std::string& op = random_.Pick(kind == kBoolean ? kEquality : kOrdered);
  return "(" + Expr(kind, ctx, depth) + op + Expr(kind, ctx, depth) + ")";
}

// Every compound operand comes in parentheses or as a call form, so each
// rendering is a factor wherever it lands.
std::string Generator::Expr(Kind kind, const Context& ctx, int depth) {
  if (depth <= 0 || random_.Chance(30)) {
    return kind == kInteger ? IntLeaf(ctx) : kind == kReal ? RealLeaf(ctx) : BoolLeaf(ctx);
  }
  const int d = depth - 1;
  if (!ctx.in_function && !ctx.no_calls && random_.Chance(8)) {
    std::string call = ValueCall(kind, ctx);
    if (!call.empty()) return call;
  }
  if (kind == kBoolean) {
    switch (random_.Below(5)) {
      case 0: return "NOT " + Expr(kBoolean, ctx, d);
      case 1: return "(" + Expr(kBoolean, ctx, d) + " AND " + Expr(kBoolean, ctx, d) + ")";
      case 2: return "(" + Expr(kBoolean, ctx, d) + " OR " + Expr(kBoolean, ctx, d) + ")";
      default: return Comparison(ctx, d);
    }
  }
  switch (random_.Below(kind == kInteger ? 10 : 9)) {
    case 0: return "(" + Expr(kind, ctx, d) + " + " + Expr(kind, ctx, d) + ")";
    case 1: return "(" + Expr(kind, ctx, d) + " - " + Expr(kind, ctx, d) + ")";
    case 2: return "(- " + Expr(kind, ctx, d) + ")";
    case 3: return "MAX(" + Expr(kind, ctx, d) + ", " + Expr(kind, ctx, d) + ")";
    case 4: return "MIN(" + Expr(kind, ctx, d) + ", " + Expr(kind, ctx, d) + ")";
    case 5: return "ABS(" + Expr(kind, ctx, d) + ")";
    case 6:
      // Reads of one array in one expression take turns, however many and
      // however nested; calls take names only, and each array belongs to
      // one PAR branch, which keeps the reads that do not take turns away.
      if (const ArrayVar* a = ArrayOf(kind, ctx)) {
        return a->name + "[" + Index(ctx, std::min(d, 1)) + "]";
      }
      return "(" + Expr(kind, ctx, d) + " + " + Expr(kind, ctx, d) + ")";
    case 7:
      return kind == kInteger ? "INTEGER(" + Expr(kReal, ctx, d) + ")"
                              : "REAL(" + Expr(kInteger, ctx, d) + ")";
    case 8:
      return kind == kInteger ? (random_.Chance(50) ? "PRED(" : "SUCC(") + Expr(kInteger, ctx, d) + ")"
                              : "(" + Expr(kReal, ctx, d) + " * " + Expr(kReal, ctx, d) + ")";
    default: return (random_.Chance(50) ? "PRED(" : "SUCC(") + Expr(kInteger, ctx, d) + ")";
  }
}

// --- statements -------------------------------------------------------------

std::vector<ProgramNode> Generator::List(const Context& ctx, int count) {
  std::vector<ProgramNode> out;
  for (int i = 0; i < count && budget_ > 0 && closing_.empty(); ++i) Statement(ctx, &out);
  return out;
}

bool Generator::Assignment(const Context& ctx, std::vector<ProgramNode>* out) {
  std::vector<Kind> kinds;
  for (Kind k : {kInteger, kReal, kBoolean}) {
    if (!ctx.owned.scalars[k].empty()) kinds.push_back(k);
  }
  if (kinds.empty()) return false;
  const Kind kind = random_.Pick(kinds);
  const std::string& target = random_.Pick(ctx.owned.scalars[kind]);
  out->push_back(ProgramNode::Line(target + " := " + Expr(kind, ctx, random_.Between(0, 3)) + ";"));
  return true;
}

bool Generator::ElementAssignment(const Context& ctx, std::vector<ProgramNode>* out) {
  if (ctx.owned.arrays.empty()) return false;
  const ArrayVar& a = random_.Pick(ctx.owned.arrays);
  const std::string index = random_.Chance(50) ? IntText(random_.Between(0, a.size + 1))
                                               : Index(ctx, 1);
  out->push_back(ProgramNode::Line(a.name + "[" + index + "] := " +
                                   Expr(a.kind, ctx, random_.Between(0, 2)) + ";"));
  return true;
}

// A branch of an IF: a SEQ of its own (a scope) or one simple statement.
ProgramNode Generator::IfBranch(const Context& ctx) {
  if (!closing_.empty()) return ProgramNode::Line("SKIP", false);
  if (CanNest(ctx) && random_.Chance(60)) {
    const Context inner = InnerSeq(ctx);
    ProgramNode seq = ProgramNode::Block("SEQ", List(inner, random_.Between(1, 3)), "ENDSEQ", false);
    seq.when_empty = "SKIP;";
    return seq;
  }
  std::vector<ProgramNode> one;
  if (random_.Chance(70) && Assignment(ctx, &one)) {
    std::string text = one.front().head;
    text.pop_back();  // a process, without its ';'
    return ProgramNode::Line(text, false);
  }
  return ProgramNode::Line("SKIP", false);
}

void Generator::If(const Context& ctx, std::vector<ProgramNode>* out) {
  std::vector<ProgramNode> parts;
  parts.push_back(IfBranch(ctx));
  parts.push_back(ProgramNode::Line("ELSE", false));
  parts.push_back(IfBranch(ctx));
  out->push_back(ProgramNode::Block("IF " + Expr(kBoolean, ctx, 2) + " THEN", std::move(parts), ";"));
}

// WHILE or REPEAT over a counter of their own, counted up first thing in
// the body, so that BREAK, CONTINUE, ABORT and RETRY inside keep it finite.
void Generator::Loop(const Context& ctx, std::vector<ProgramNode>* out) {
  std::string counter = Fresh("k");
  counters_.push_back(counter);
  const int passes = random_.Between(0, limits_.max_loop_count);
  Context inner = Barrier(ctx);
  inner.in_loop = true;
  inner.scopes = 1;
  std::vector<ProgramNode> body;
  body.push_back(ProgramNode::Line(counter + " := " + counter + " + 1;", false));
  for (ProgramNode& node : List(inner, random_.Between(1, 3))) body.push_back(std::move(node));
  out->push_back(ProgramNode::Line(counter + " := 0;", false));
  if (random_.Chance(60)) {
    std::vector<ProgramNode> parts;
    parts.push_back(ProgramNode::Block("SEQ", std::move(body), "ENDSEQ", false));
    out->push_back(ProgramNode::Block(
        "WHILE (" + counter + " < " + std::to_string(passes) + ") DO", std::move(parts), ";"));
  } else {
    std::vector<ProgramNode> parts;
    parts.push_back(ProgramNode::Block("SEQ", std::move(body), "ENDSEQ;", false));
    out->push_back(ProgramNode::Block("REPEAT", std::move(parts),
                                      "UNTIL (" + counter + " >= " +
                                          std::to_string(std::max(1, passes)) + ");"));
  }
}

// A SEQ, sometimes with a local variable of its own (a fresh name, or one
// that shadows a variable of the same type).
void Generator::NestedSeq(const Context& ctx, std::vector<ProgramNode>* out) {
  Context inner = InnerSeq(ctx);
  std::vector<ProgramNode> body;
  if (random_.Chance(40)) {
    const Kind kind = static_cast<Kind>(random_.Below(2));
    std::string name = Fresh("l");
    if (random_.Chance(30) && !ctx.owned.scalars[kind].empty()) {
      name = random_.Pick(ctx.owned.scalars[kind]);
    } else {
      inner.owned.scalars[kind].push_back(name);
    }
    body.push_back(ProgramNode::Line(std::string("VAR ") + name + " : " + kTypeNames[kind] + "; ;", false));
    body.push_back(ProgramNode::Line(name + " := " + Expr(kind, inner, 1) + ";"));
  }
  for (ProgramNode& node : List(inner, random_.Between(1, 4))) body.push_back(std::move(node));
  ProgramNode seq = ProgramNode::Block("SEQ", std::move(body), "ENDSEQ;");
  seq.when_empty = "SKIP;";
  out->push_back(std::move(seq));
}

// Branches that share nothing but the counter (under LOCK) and channels
// whose SENDs and RECEIVEs pair up on the branches' top level.
void Generator::Par(const Context& ctx, std::vector<ProgramNode>* out) {
  const int count = random_.Between(2, 3);
  std::vector<Context> branches(static_cast<std::size_t>(count), Barrier(ctx));
  for (Context& b : branches) {
    b.owned = Vars{};
    b.concurrent = true;
  }
  for (Kind k : {kInteger, kReal, kBoolean}) {
    for (const std::string& name : ctx.owned.scalars[k]) {
      if (name == shared_counter_) continue;
      branches[static_cast<std::size_t>(random_.Below(count))].owned.scalars[k].push_back(name);
    }
  }
  for (const ArrayVar& a : ctx.owned.arrays) {
    branches[static_cast<std::size_t>(random_.Below(count))].owned.arrays.push_back(a);
  }
  std::vector<std::vector<ProgramNode>> bodies(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    bodies[static_cast<std::size_t>(i)] = List(branches[static_cast<std::size_t>(i)], random_.Between(1, 3));
  }
  if (random_.Chance(50) && limits_.without.count("channel") == 0) {
    const std::size_t from = static_cast<std::size_t>(random_.Below(count));
    const std::size_t to = (from + 1 + static_cast<std::size_t>(random_.Below(count - 1))) %
                           static_cast<std::size_t>(count);
    const std::string channel = Fresh("ch");
    channels_.push_back(channel);
    const std::string sent = GlobalScalar(kInteger, "sv");
    const std::string got = GlobalScalar(kInteger, "rv");
    // Each side's values stay its own: they are declared, not handed out.
    globals_.scalars[kInteger].pop_back();
    globals_.scalars[kInteger].pop_back();
    counters_.push_back(sent);
    counters_.push_back(got);
    for (int n = 0, transfers = random_.Between(1, 3); n < transfers; ++n) {
      auto& producer = bodies[from];
      auto& consumer = bodies[to];
      const std::size_t at = static_cast<std::size_t>(random_.Below(static_cast<int>(producer.size()) + 1));
      producer.insert(producer.begin() + static_cast<long>(at),
                      ProgramNode::Line("SEND " + sent + " TO " + channel + ";", false));
      producer.insert(producer.begin() + static_cast<long>(at),
                      ProgramNode::Line(sent + " := " + Expr(kInteger, branches[from], 1) + ";"));
      const std::size_t back =
          static_cast<std::size_t>(random_.Below(static_cast<int>(consumer.size()) + 1));
      std::vector<ProgramNode> use;
      if (!branches[to].owned.scalars[kInteger].empty()) {
        const std::string& keep = random_.Pick(branches[to].owned.scalars[kInteger]);
        use.push_back(ProgramNode::Line(keep + " := " + keep + " + " + got + ";"));
      }
      consumer.insert(consumer.begin() + static_cast<long>(back), use.begin(), use.end());
      consumer.insert(consumer.begin() + static_cast<long>(back),
                      ProgramNode::Line("RECEIVE " + got + " FROM " + channel + ";", false));
    }
  }
  // A PAR first in its list is what a RETRY-restarted SEQ starts at once,
  // the moment its own Reset follows the scope's: half of them get a
  // statement before them, so that both starts are made.
  if (out->empty() && random_.Chance(50)) out->push_back(ProgramNode::Line("SKIP;", false));
  std::vector<ProgramNode> parts;
  for (auto& body : bodies) {
    ProgramNode seq = ProgramNode::Block("SEQ", std::move(body), "ENDSEQ;", false);
    seq.when_empty = "SKIP;";
    parts.push_back(std::move(seq));
  }
  out->push_back(ProgramNode::Block("PAR", std::move(parts), "ENDPAR;"));
}

// A SEQ with a handler that ends with ABORT^, so that the SEQ finishes.
// The compiler hands a raised exception outwards at the end of the next
// block that closes, so a RAISE is the last thing generated until the
// SEQ that handles it (closing_).
void Generator::TrySeq(const Context& ctx, std::vector<ProgramNode>* out) {
  Context inner = InnerSeq(ctx);
  const std::string caught = Fresh("e");
  inner.exceptions.emplace_back(caught, 0);
  std::vector<ProgramNode> body = List(inner, random_.Between(1, 4));
  // Sometimes a handling SEQ of its own, right inside, whose handler
  // passes the exception on to this one with PROPAGATE.
  if (closing_.empty() && CanNest(inner) && random_.Chance(30)) {
    Context nested = InnerSeq(ctx);
    nested.exceptions = {{caught, 0}};
    ++nested.depth;
    std::vector<ProgramNode> nested_body = List(nested, random_.Between(1, 3));
    if (nested_body.empty()) nested_body.push_back(ProgramNode::Line("SKIP;", false));
    if (closing_ == caught) {
      nested_body.push_back(ProgramNode::Line("EXCEPTION", false));
      std::vector<ProgramNode> steps = List(Barrier(ctx), random_.Between(0, 2));
      steps.push_back(ProgramNode::Line("PROPAGATE;", false));
      nested_body.push_back(
          ProgramNode::Block("WHEN " + caught + " DO SEQ", std::move(steps), "ENDSEQ;", false));
    }
    body.push_back(ProgramNode::Block("SEQ", std::move(nested_body), "ENDSEQ;"));
  }
  if (body.empty()) body.push_back(ProgramNode::Line("SKIP;", false));
  if (closing_ == caught) {
    closing_.clear();
    body.push_back(ProgramNode::Line("EXCEPTION", false));
    std::vector<ProgramNode> steps = List(Barrier(ctx), random_.Between(0, 2));
    steps.push_back(ProgramNode::Line("ABORT^;", false));
    body.push_back(ProgramNode::Block("WHEN " + caught + " DO SEQ", std::move(steps), "ENDSEQ;", false));
  }
  out->push_back(ProgramNode::Block("SEQ", std::move(body), "ENDSEQ;"));
}

// RAISE as the branch of an IF, so that nothing after it starts.
void Generator::Raise(const Context& ctx, std::vector<ProgramNode>* out) {
  const std::string e = random_.Pick(ctx.exceptions).first;
  closing_ = e;
  const bool then_raises = random_.Chance(50);
  out->push_back(IfThen(Expr(kBoolean, ctx, 1), then_raises ? "RAISE " + e : "SKIP",
                        then_raises ? "SKIP" : "RAISE " + e));
}

void Generator::LoopExit(const Context& ctx, std::vector<ProgramNode>* out) {
  const char* exit = random_.Chance(50) ? "BREAK" : "CONTINUE";
  out->push_back(IfThen(Expr(kBoolean, ctx, 1), exit, "SKIP"));
}

// ABORT with carets that stay within the reachable scopes, or RETRY of one
// of them, guarded by a counter that only grows.
void Generator::ScopeExit(const Context& ctx, std::vector<ProgramNode>* out) {
  // A RETRY's counter is global: in a function, calls would share it.
  if (ctx.in_function || random_.Chance(50)) {
    const int carets = random_.Below(ctx.scopes);
    out->push_back(IfThen(Expr(kBoolean, ctx, 1),
                          "ABORT" + std::string(static_cast<std::size_t>(carets), '^'), "SKIP"));
    return;
  }
  const std::string counter = Fresh("q");
  retry_counters_.push_back(counter);
  const int carets = random_.Between(1, ctx.scopes);
  std::vector<ProgramNode> again;
  again.push_back(ProgramNode::Line(counter + " := " + counter + " + 1;", false));
  again.push_back(ProgramNode::Line("RETRY" + std::string(static_cast<std::size_t>(carets), '^') + ";", false));
  std::vector<ProgramNode> parts;
  parts.push_back(ProgramNode::Block("SEQ", std::move(again), "ENDSEQ", false));
  parts.push_back(ProgramNode::Line("ELSE", false));
  parts.push_back(ProgramNode::Line("SKIP", false));
  out->push_back(ProgramNode::Block(
      "IF (" + counter + " < " + std::to_string(random_.Between(1, 2)) + ") THEN", std::move(parts), ";"));
}

void Generator::Lock(const Context& ctx, std::vector<ProgramNode>* out) {
  std::vector<ProgramNode> body;
  body.push_back(ProgramNode::Line(shared_counter_ + " := " + shared_counter_ + " + " +
                                   IntText(random_.Between(-3, 9)) + ";"));
  if (!ctx.concurrent && random_.Chance(40)) {
    Context inner = Barrier(ctx);
    inner.in_lock = true;
    for (ProgramNode& node : List(inner, 1)) body.push_back(std::move(node));
  }
  ProgramNode lock = ProgramNode::Block("LOCK m;", std::move(body), "ENDLOCK;");
  lock.when_empty = "SKIP;";
  out->push_back(std::move(lock));
}

// A call: arguments are names; VAR arguments are distinct variables of
// this process, and none of them is the target.
bool Generator::Call(const Context& ctx, std::vector<ProgramNode>* out) {
  const Function& f = random_.Pick(functions_);
  std::string target;
  if (f.has_result) {
    if (ctx.owned.scalars[f.result].empty()) return false;
    target = random_.Pick(ctx.owned.scalars[f.result]);
  }
  std::vector<std::string> taken = {target};
  std::string args;
  for (const Param& p : f.params) {
    std::string arg;
    if (p.by_reference) {
      std::vector<std::string> free;
      for (const std::string& name : ctx.owned.scalars[p.kind]) {
        if (std::find(taken.begin(), taken.end(), name) == taken.end()) free.push_back(name);
      }
      if (free.empty()) return false;
      arg = random_.Pick(free);
      taken.push_back(arg);
    } else {
      arg = Readable(p.kind, ctx);
      if (arg.empty()) return false;
    }
    args += (args.empty() ? "" : ", ") + arg;
  }
  const std::string call = f.name + "(" + args + ")";
  out->push_back(ProgramNode::Line((f.has_result ? target + " := " : std::string()) + call + ";"));
  return true;
}

// TRY that leaves time to spare or gives up on a STOP, DELAY, and CYCLE
// under a TRY whose end falls half a period away from any start.
void Generator::Timer(const Context& ctx, std::vector<ProgramNode>* out) {
  Context inner = Barrier(ctx);
  inner.no_calls = true;
  std::vector<ProgramNode> body;
  for (int i = 0, n = random_.Between(1, 2); i < n; ++i) Assignment(inner, &body);
  const int form = random_.Below(limits_.without.count("cycle") > 0 ? 3 : 4);
  if (form == 3) {
    // Directly under the TRY, the CYCLE ends the TRY after its body's
    // first run; in a SEQ with a STOP after it, it runs until the TRY
    // gives up. The TRY's end falls between two starts, with room for
    // the body to finish, so that no body is cut off half way.
    if (ctx.owned.scalars[kInteger].empty()) return;
    const std::string& count = random_.Pick(ctx.owned.scalars[kInteger]);
    const int period = random_.Chance(50) ? 20 : 30;
    const int starts = random_.Between(1, 3);
    const std::string limit = TimeConstant(period + 1 + (starts - 1) * period + period / 2 + 4);
    const std::string each = TimeConstant(period);
    const std::string step = count + " := " + count + " + 1";
    const std::string cycle =
        "CYCLE(" + each + ") " + (random_.Chance(30) ? "SEQ " + step + "; ENDSEQ" : step);
    out->push_back(ProgramNode::Line(count + " := 0;", false));
    std::vector<ProgramNode> parts;
    if (random_.Chance(50)) {
      parts.push_back(ProgramNode::Line(cycle, false));
    } else {
      std::vector<ProgramNode> steps;
      steps.push_back(ProgramNode::Line(cycle + ";", false));
      steps.push_back(ProgramNode::Line("STOP;", false));
      parts.push_back(ProgramNode::Block("SEQ", std::move(steps), "ENDSEQ", false));
    }
    out->push_back(ProgramNode::Block("TRY(" + limit + ")", std::move(parts), ";"));
    return;
  }
  if (form == 1) {
    // Given up on: one short assignment, long done before the time is up.
    body.clear();
    std::vector<Kind> kinds;
    for (Kind k : {kInteger, kReal, kBoolean}) {
      if (!inner.owned.scalars[k].empty()) kinds.push_back(k);
    }
    if (!kinds.empty()) {
      const Kind kind = random_.Pick(kinds);
      body.push_back(ProgramNode::Line(random_.Pick(inner.owned.scalars[kind]) + " := " +
                                       Expr(kind, inner, 1) + ";"));
    }
    body.push_back(ProgramNode::Line("STOP;", false));
  }
  const std::string time = TimeConstant(form == 2 ? random_.Between(0, 12) : form == 1 ? 60 : 300);
  std::vector<ProgramNode> parts;
  ProgramNode seq = ProgramNode::Block("SEQ", std::move(body), "ENDSEQ", false);
  seq.when_empty = "SKIP;";
  parts.push_back(std::move(seq));
  out->push_back(ProgramNode::Block((form == 2 ? "DELAY(" : "TRY(") + time + ")", std::move(parts), ";"));
}

// START and WAIT of a guard whose process works on variables of its own.
void Generator::GuardRun(const Context& ctx, std::vector<ProgramNode>* out) {
  const std::string& guard = random_.Pick(guards_);
  out->push_back(ProgramNode::Line("START " + guard + ";"));
  out->push_back(ProgramNode::Line("WAIT " + guard + ";"));
  if (!ctx.owned.scalars[kBoolean].empty() && random_.Chance(40)) {
    out->push_back(ProgramNode::Line(random_.Pick(ctx.owned.scalars[kBoolean]) + " := BUSY(" +
                                     guard + ");"));
  }
}

// A channel of this process alone: the SEND fills it and the RECEIVE
// empties it again, so that a loop or a RETRY may run the pair again.
void Generator::ChannelPair(const Context& ctx, std::vector<ProgramNode>* out) {
  if (ctx.owned.scalars[kInteger].size() < 1) return;
  const std::string channel = Fresh("ch");
  channels_.push_back(channel);
  const std::string& sent = random_.Pick(ctx.owned.scalars[kInteger]);
  const std::string& got = random_.Pick(ctx.owned.scalars[kInteger]);
  const bool ask = !ctx.owned.scalars[kBoolean].empty() && random_.Chance(40);
  const bool full = random_.Chance(50);
  const std::string asking =
      ask ? random_.Pick(ctx.owned.scalars[kBoolean]) + " := ISEMPTY(" + channel + ");" : "";
  out->push_back(ProgramNode::Line("SEND " + sent + " TO " + channel + ";"));
  if (ask && full) out->push_back(ProgramNode::Line(asking));
  out->push_back(ProgramNode::Line("RECEIVE " + got + " FROM " + channel + ";"));
  if (ask && !full) out->push_back(ProgramNode::Line(asking));
}

void Generator::Statement(const Context& ctx, std::vector<ProgramNode>* out) {
  --budget_;
  const bool nest = CanNest(ctx);
  const auto allowed = [this](const char* construct) {
    return limits_.without.count(construct) == 0;
  };
  for (int attempt = 0; attempt < 8; ++attempt) {
    switch (random_.Below(20)) {
      case 0: case 1: case 2: case 3:
        if (Assignment(ctx, out)) return;
        break;
      case 4:
        if (allowed("array") && ElementAssignment(ctx, out)) return;
        break;
      case 5: case 6:
        if (nest && allowed("if")) { If(ctx, out); return; }
        break;
      case 7: case 8:
        if (nest && allowed("loop")) { Loop(ctx, out); return; }
        break;
      case 9:
        if (nest && allowed("seq")) { NestedSeq(ctx, out); return; }
        break;
      case 10:
        if (nest && !ctx.in_function && !ctx.in_lock && allowed("par")) { Par(ctx, out); return; }
        break;
      case 11:
        if (nest && !ctx.in_function && allowed("exception")) { TrySeq(ctx, out); return; }
        break;
      case 12:
        if (!ctx.exceptions.empty()) { Raise(ctx, out); return; }
        break;
      case 13:
        if (ctx.in_loop && allowed("loop-exit")) { LoopExit(ctx, out); return; }
        break;
      case 14:
        if (ctx.scopes > 0 && allowed("scope-exit")) { ScopeExit(ctx, out); return; }
        break;
      case 15:
        if (!shared_counter_.empty() && !ctx.in_function && !ctx.in_lock && allowed("lock")) {
          Lock(ctx, out);
          return;
        }
        break;
      case 16:
        if (!functions_.empty() && !ctx.in_function && !ctx.no_calls && allowed("call") &&
            Call(ctx, out)) {
          return;
        }
        break;
      case 17:
        if (nest && !ctx.in_function && allowed("timer")) { Timer(ctx, out); return; }
        break;
      case 18:
        if (!guards_.empty() && !ctx.concurrent && !ctx.in_function && allowed("guard")) {
          GuardRun(ctx, out);
          return;
        }
        break;
      case 19:
        if (!ctx.in_function && allowed("channel")) { ChannelPair(ctx, out); return; }
        break;
    }
  }
  out->push_back(ProgramNode::Line("SKIP;"));
}

ProgramNode Generator::Program(std::uint64_t seed) {
  DeclareBasics();
  DeclareFunctions();
  // A guard's process owns a counter of its own, which only it writes.
  std::vector<std::string> guard_counts;
  for (int i = 0, n = random_.Chance(30) ? 1 : 0; i < n; ++i) {
    const std::string guard = Fresh("g");
    guards_.push_back(guard);
    const std::string count = Fresh("gv");
    counters_.push_back(count);
    guard_counts.push_back(count);
    guard_attachments_.push_back(ProgramNode::Line(
        "GUARD SEQ " + count + " := " + count + " + 1; ENDSEQ; WITH " + guard + ";", false));
  }
  Context top;
  top.owned = globals_;
  top.scopes = 1;
  std::vector<ProgramNode> body = List(top, limits_.max_statements);

  // Sometimes values from outside: IN1 is read before the body starts (so
  // that no ABORT or RETRY of the body takes a RECEIVE away or adds one),
  // and OUT1 gets one value after it.
  std::vector<ScheduleEntry> inputs;
  std::string sent_out;
  if (limits_.without.count("io") == 0 && random_.Chance(20)) {
    for (int i = 0, n = random_.Between(1, 3); i < n; ++i) {
      const long long value = random_.Chance(90) ? random_.Between(-50, 50) : 5'000'000'000'000LL;
      inputs.push_back({"U1", std::to_string(1 + 4 * i + random_.Below(20)), "0",
                        "int:" + std::to_string(value)});
    }
    sent_out = random_.Pick(globals_.scalars[kInteger]);
  }

  std::vector<ProgramNode> init;
  for (Kind k : {kInteger, kReal, kBoolean}) {
    for (const std::string& name : globals_.scalars[k]) {
      if (random_.Chance(90)) {
        init.push_back(ProgramNode::Line(name + " := " + Expr(k, Context{}, 0) + ";", false));
      }
    }
  }
  if (!shared_counter_.empty()) {
    init.push_back(ProgramNode::Line(shared_counter_ + " := " + IntText(random_.Between(-20, 20)) + ";", false));
  }
  for (const std::string& name : retry_counters_) init.push_back(ProgramNode::Line(name + " := 0;", false));
  for (const std::string& name : guard_counts) init.push_back(ProgramNode::Line(name + " := 0;", false));
  for (ProgramNode& node : guard_attachments_) init.push_back(std::move(node));
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    init.push_back(ProgramNode::Line(
        "RECEIVE " + random_.Pick(globals_.scalars[kInteger]) + " FROM IN1;", false));
  }
  ProgramNode inner = ProgramNode::Block("SEQ", std::move(body), "ENDSEQ;", false);
  inner.when_empty = "SKIP;";
  init.push_back(std::move(inner));
  if (!sent_out.empty()) init.push_back(ProgramNode::Line("SEND " + sent_out + " TO OUT1;"));

  std::vector<ProgramNode> parts;
  for (const ScheduleEntry& entry : inputs) parts.push_back(ProgramNode::Line(InputLine(entry), false));
  parts.push_back(ProgramNode::Line("VELDOR gen" + std::to_string(seed % 1000000) +
                                        (inputs.empty() ? "(0,0) IS" : "(1,1) IS"),
                                    false));
  if (!constants_.empty()) {
    std::string line = "CONST";
    for (std::size_t i = 0; i < constants_.size(); ++i) {
      line += (i == 0 ? " " : "; ") + constants_[i].first + " = " + constants_[i].second;
    }
    parts.push_back(ProgramNode::Line(line + ";", false));
  }
  std::vector<std::string> declarations;
  for (Kind k : {kInteger, kReal, kBoolean}) {
    std::vector<std::string> names = globals_.scalars[k];
    if (k == kInteger) {
      names.insert(names.end(), counters_.begin(), counters_.end());
      names.insert(names.end(), retry_counters_.begin(), retry_counters_.end());
    }
    std::string line;
    for (const std::string& name : names) line += (line.empty() ? "" : ", ") + name;
    if (!line.empty()) declarations.push_back(line + " : " + kTypeNames[k] + ";");
  }
  for (const ArrayVar& a : globals_.arrays) {
    declarations.push_back(a.name + " : ARRAY [" + std::to_string(a.size) + "] OF " +
                           kTypeNames[a.kind] + ";");
  }
  for (const std::string& c : channels_) declarations.push_back(c + " : CHANNEL;");
  for (const std::string& g : guards_) declarations.push_back(g + " : GUARD;");
  parts.push_back(ProgramNode::Line("VAR", false));
  for (const std::string& d : declarations) parts.push_back(ProgramNode::Line("  " + d, false));
  for (ProgramNode& f : function_nodes_) parts.push_back(std::move(f));
  parts.push_back(ProgramNode::Block("SEQ", std::move(init), "ENDSEQ;", false));
  parts.push_back(ProgramNode::Line("ENDDEF.", false));
  return ProgramNode::Block("", std::move(parts), "", false);
}

}  // namespace

const std::set<std::string>& ConstructNames() {
  static const std::set<std::string> names = {
      "par",  "loop", "if",    "seq",   "exception", "loop-exit", "scope-exit",
      "lock", "call", "timer", "cycle", "guard",     "channel",   "array", "io"};
  return names;
}

ProgramNode GenerateProgram(std::uint64_t seed, const GeneratorLimits& limits) {
  return Generator(seed, limits).Program(seed);
}

}  // namespace veldor::progen
