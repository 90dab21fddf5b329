// Translator: the translation actions that the grammar runs, one method per
// reduction or action point that translates anything, grouped by construct
// family (frontend/<family>_actions.h). The grammar hands each method the
// values of the symbols it needs and stores the returned value as the value
// of the reduced symbol; productions that only pass a value on (a
// statement, a process alternative, a parenthesised expression) call
// nothing.
//
// A method that finds a failed check reports through |messages|: the parser
// then aborts right after that method returns, so the first message ends
// the compile. Methods that read a literal's text (the Const*, IntegerFactor,
// RealFactor and BooleanFactor actions) find it in the token text: those
// reductions happen before the parser reads the next token.
//
// NetTranslator builds the net; tests record the parser's order of actions
// through a translator of their own.
#ifndef VELDOR_FRONTEND_TRANSLATOR_H_
#define VELDOR_FRONTEND_TRANSLATOR_H_

#include "frontend/action_messages.h"
#include "frontend/asm_actions.h"
#include "frontend/assignment_actions.h"
#include "frontend/block_actions.h"
#include "frontend/channel_actions.h"
#include "frontend/choice_actions.h"
#include "frontend/control_actions.h"
#include "frontend/declaration_actions.h"
#include "frontend/exception_actions.h"
#include "frontend/expression_actions.h"
#include "frontend/function_actions.h"
#include "frontend/guard_actions.h"
#include "frontend/program_actions.h"
#include "frontend/timer_actions.h"

namespace veldor {

struct Translator {
  // Parse attaches its message routine here for one parse.
  ActionMessages& messages;
  ProgramActions& program;
  DeclarationActions& declarations;
  BlockActions& blocks;
  AssignmentActions& assignments;
  ExpressionActions& expressions;
  ControlActions& control;
  TimerActions& timers;
  ChannelActions& channels;
  GuardActions& guards;
  ChoiceActions& choice;
  ExceptionActions& exceptions;
  FunctionActions& functions;
  AsmActions& assembler;
};

// Every family in one object, for translators that keep one state for all
// their actions (the interpreter's tree builder, the parser tests' recorder):
// derive from it and hand TranslatorOf(messages, *this) to Parse. A new
// family joins here and in Translator.
class AllActions : public ProgramActions,
                   public DeclarationActions,
                   public BlockActions,
                   public AssignmentActions,
                   public ExpressionActions,
                   public ControlActions,
                   public TimerActions,
                   public ChannelActions,
                   public GuardActions,
                   public ChoiceActions,
                   public ExceptionActions,
                   public FunctionActions,
                   public AsmActions {};

inline Translator TranslatorOf(ActionMessages& messages, AllActions& all) {
  return Translator{messages, all, all, all, all, all, all, all, all, all, all, all, all, all};
}

}  // namespace veldor

#endif  // VELDOR_FRONTEND_TRANSLATOR_H_
