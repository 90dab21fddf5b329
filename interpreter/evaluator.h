// The evaluator: runs a ProgramTree by the language's meaning. Every
// process of the program (the main statement, each PAR branch, each body of
// a block, loop, call, handler or guarded process) is a coroutine, and one
// clock orders them all: each statement takes the iterations the net's
// block takes for it, as docs/language.md states them, and processes that
// are due at the same iteration run in the order they became due. Time
// therefore decides only where the program's meaning depends on it
// (timers, TRY, the iteration budget) and the turns of processes that
// share a variable without a LOCK.
//
// Values are the net's codes (interpreter/code_arithmetic.h), one storage
// place per variable, element and constant, as the net has one neuron each.
#ifndef VELDOR_INTERPRETER_EVALUATOR_H_
#define VELDOR_INTERPRETER_EVALUATOR_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/extended.h"
#include "interpreter/program_tree.h"

namespace veldor {

enum class EvaluationEnd {
  kFinished,      // the main statement finished
  kTimeLimit,     // the program's time passed the iteration budget
  kActionLimit,   // the bound on interpreted actions was reached
  kBlocked,       // nothing can move any more (STOP, a deadlock, a reset)
};

// Where the values of input channels come from: called once per iteration
// of the clock that something may happen in, with the channels' fill states
// (by variable index, true while a channel holds a value); fills those of
// the input channels that receive a value now, returning their codes.
struct InputFeed {
  // The first iteration from |from| on at which a value may arrive; -1
  // when none ever will and no value waits.
  std::function<std::int64_t(std::int64_t from)> next_due;
  // At iteration |iteration|: for each input channel k (from 1) that is
  // empty, the code of the value that enters it now, if any.
  std::function<void(std::int64_t iteration, const std::vector<bool>& empty_inputs,
                     std::vector<std::pair<int, extended>>* fed)> feed;
};

struct EvaluationLimits {
  std::int64_t max_iterations = 10000;
  std::int64_t max_actions = 10'000'000;
};

struct EvaluationResult {
  EvaluationEnd end = EvaluationEnd::kFinished;
  std::int64_t iteration = 0;
  std::vector<extended> slots;       // every storage place's code
  std::vector<bool> channel_full;    // by variable index
};

class Evaluator;

// Runs |tree| to its end or to a limit. |choices| are the CHOOSE
// alternatives, from 1, in the order the CHOOSEs run.
EvaluationResult Evaluate(const ProgramTree& tree, const std::vector<int>& choices,
                          const EvaluationLimits& limits, const InputFeed* inputs);

}  // namespace veldor

#endif  // VELDOR_INTERPRETER_EVALUATOR_H_
