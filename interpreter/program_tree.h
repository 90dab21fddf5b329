// The typed tree of a Veldor program that the interpreter runs: its
// variables (one storage place each, as the net has one neuron each), its
// scopes (the blocks that RESET, ABORT, RETRY and RETURN act on, with the
// exception handlers wired to them), its statements and expressions, each
// with the source line it came from.
//
// Every construct is one node, indexed by position in its table; index 0
// of the statement table is the empty statement. A block of the net exists
// once whatever runs it, and so does each node here: the evaluator keeps
// one state per scope and per variable, not per activation.
#ifndef VELDOR_INTERPRETER_PROGRAM_TREE_H_
#define VELDOR_INTERPRETER_PROGRAM_TREE_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/extended.h"
#include "symbols/value_type.h"

namespace veldor {

enum class ExprKind {
  kLiteral,        // code: the literal's or constant's activation
  kVariable,       // variable
  kConstElement,   // variable (an array), index
  kElement,        // variable (an array), operands[0] the index
  kUnary,          // op, operands[0]
  kBinary,         // op, operands[0] and [1]
  kCall,           // call
  kIsEmpty,        // variable (a channel)
  kBusy,           // variable (a guard)
};

enum class UnaryOp { kNegate, kNot, kPred, kSucc, kAbs, kToInteger, kToReal };
enum class BinaryOp {
  kAdd, kSub, kMul, kAnd, kOr, kMax, kMin,
  kEqual, kNotEqual, kLess, kGreater, kLessEqual, kGreaterEqual,
};

struct Expr {
  ExprKind kind = ExprKind::kLiteral;
  int op = 0;  // a UnaryOp or BinaryOp
  extended code = 0;
  int variable = -1;
  std::int64_t index = 0;
  int operands[2] = {-1, -1};
  int call = -1;
  // Iterations from the expression block's In to its Out.
  int latency = 1;
};

enum class StmtKind {
  kEmpty,
  kSkip,
  kStop,
  kAssign,         // variable := expr
  kElementAssign,  // variable [expr] := expr2
  kSeq,            // scope, children
  kPar,            // scope, children
  kChoose,         // scope, children (the alternatives)
  kLock,           // scope, children, lock
  kIf,             // expr, children[0] then, children[1] else (0: none)
  kWhile,          // expr, children[0] body
  kRepeat,         // children[0] body, expr
  kBreak,          // loop: the statement of the loop, scope: the reset scope
  kContinue,       // scope
  kSend,           // variable, channel
  kReceive,        // variable, channel
  kDelay,          // variable (the time), children[0]
  kCycle,
  kTry,
  kStart,          // variable (a guard)
  kWait,
  kGuard,          // variable (a guard), children[0]; attached at program start
  kRetry,          // scope (the one acted on), depth_scopes (the ones reset too)
  kAbort,
  kReset,
  kReturn,         // scope, expr (the value read)
  kRaise,          // signal
  kCall,           // call
};

struct Stmt {
  StmtKind kind = StmtKind::kEmpty;
  int line = 0;
  std::vector<int> children;
  int expr = -1;
  int expr2 = -1;
  int variable = -1;
  int channel = -1;
  int scope = -1;
  int loop = -1;
  int lock = -1;
  int slot = 0;  // a LOCK's place (from 1) among the LOCKs on its name
  int signal = -1;
  int call = -1;
  std::vector<int> inner_scopes;  // RESET/ABORT/RETRY: the scopes between
};

struct Variable {
  std::string name;
  ValueType type = ValueType::kOther;  // an array's: its elements'
  std::int64_t elements = 0;           // 0 for a scalar
  int first_slot = 0;                  // the storage place (of element 1)
};

// A handler: WHEN e DO statement in the EXCEPTION part of |scope|; its
// end resets that scope.
struct ExceptionHandler {
  int statement = 0;
  int scope = -1;
};

struct Scope {
  int parent = -1;  // -1 for the root block
  int statement = 0;  // the SEQ, PAR, CHOOSE or LOCK; 0 for the root and functions
  std::vector<int> variables;  // declared in its VAR part (or parameters)
  std::vector<int> children;   // scopes directly inside
  bool is_function = false;
};

// An exception neuron: the exception |name| as scope |scope| knows it.
// When it fires it starts its handlers, and, where the block's end passed
// it on, fires |passes_to| one scope out and resets |scope|.
struct Signal {
  int scope = -1;
  std::string name;
  std::vector<ExceptionHandler> handlers;
  int passes_to = -1;
  bool resets_scope = false;
};

struct Parameter {
  int variable = -1;
  bool by_reference = false;
};

struct Function {
  std::string name;
  ValueType result = ValueType::kNil;
  int scope = -1;
  std::vector<Parameter> parameters;
  int body = 0;
  int call_count = 0;  // the calls of it in the program
};

struct CallSite {
  int function = -1;
  std::vector<int> arguments;  // variables (constants are read-only variables)
  int line = 0;
  int slot = 0;  // its place (from 1) among the calls of its function
};

struct ProgramTree {
  std::vector<Variable> variables;
  int slot_count = 0;
  // The constants' storage places and the codes they hold from the start.
  std::vector<std::pair<int, extended>> constant_codes;
  std::vector<Expr> exprs;
  std::vector<Stmt> stmts{Stmt{}};
  std::vector<Scope> scopes{Scope{}};  // scope 0: the root block
  std::vector<Signal> signals;
  std::vector<Function> functions;
  std::vector<CallSite> calls;
  std::vector<std::string> locks;
  std::vector<int> lock_counts;  // the LOCK statements on each lock name
  std::vector<int> guard_statements;  // every GUARD, attached at the start
  int main = 0;
  int input_channels = 0;
  // Why the interpreter cannot run the program; empty when it can.
  std::string refusal;
  int refusal_line = 0;
};

}  // namespace veldor

#endif  // VELDOR_INTERPRETER_PROGRAM_TREE_H_
