// NetTranslator: the translation actions that build a program's Net, one
// object per construct family over one TranslationContext. Each action
// reads as: check (report and return on failure), record the source line,
// call the generator with the current Site, keep what it placed.
//
// The families, one file each:
//   translate_program.cc       header, completion, the check after each action
//   translate_declarations.cc  CONST, TYPE and VAR sections
//   translate_blocks.cc        SKIP, STOP, SEQ, PAR
//   translate_assignments.cc   x := e, a[i] := e
//   translate_expressions.cc   operators, literals, reads, built-in functions
//   translate_control.cc       IF, WHILE, REPEAT, BREAK, CONTINUE
//   translate_timers.cc        TRY, DELAY, CYCLE
//   translate_channels.cc      SEND, RECEIVE
//   translate_guards.cc        GUARD, START, WAIT
//   translate_choice.cc        CHOOSE, LOCK
//   translate_exceptions.cc    scope control and exceptions
//   translate_functions.cc     FUNCTION and MACRO declarations, calls
//   translate_asm.cc           ASM blocks
// and net_family.cc what they share.
#ifndef VELDOR_FRONTEND_NET_TRANSLATOR_H_
#define VELDOR_FRONTEND_NET_TRANSLATOR_H_

#include <memory>

#include "engine/net.h"
#include "frontend/compiler.h"
#include "frontend/net_family.h"
#include "frontend/translator.h"

namespace veldor {

class NetTranslator {
 public:
  // Builds into |net|, which the caller has emptied, as |options| say;
  // records the header's facts in |outcome|.
  NetTranslator(Net& net, const CompileOptions& options, CompileOutcome& outcome);
  NetTranslator(const NetTranslator&) = delete;
  NetTranslator& operator=(const NetTranslator&) = delete;

  // The actions, for Parse.
  Translator& translator() { return translator_; }

 private:
  TranslationContext context_;
  std::unique_ptr<ProgramActions> program_;
  std::unique_ptr<DeclarationActions> declarations_;
  std::unique_ptr<BlockActions> blocks_;
  std::unique_ptr<AssignmentActions> assignments_;
  std::unique_ptr<ExpressionActions> expressions_;
  std::unique_ptr<ControlActions> control_;
  std::unique_ptr<TimerActions> timers_;
  std::unique_ptr<ChannelActions> channels_;
  std::unique_ptr<GuardActions> guards_;
  std::unique_ptr<ChoiceActions> choice_;
  std::unique_ptr<ExceptionActions> exceptions_;
  std::unique_ptr<FunctionActions> functions_;
  std::unique_ptr<AsmActions> asm_;
  Translator translator_;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_NET_TRANSLATOR_H_
