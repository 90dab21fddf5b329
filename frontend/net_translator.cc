#include "frontend/net_translator.h"

namespace veldor {

NetTranslator::NetTranslator(Net& net, const CompileOptions& options, CompileOutcome& outcome)
    : context_(net, options, outcome),
      program_(NetProgramActions(context_)),
      declarations_(NetDeclarationActions(context_)),
      blocks_(NetBlockActions(context_)),
      assignments_(NetAssignmentActions(context_)),
      expressions_(NetExpressionActions(context_)),
      control_(NetControlActions(context_)),
      timers_(NetTimerActions(context_)),
      channels_(NetChannelActions(context_)),
      guards_(NetGuardActions(context_)),
      choice_(NetChoiceActions(context_)),
      exceptions_(NetExceptionActions(context_)),
      functions_(NetFunctionActions(context_)),
      asm_(NetAsmActions(context_)),
      translator_{context_.messages, *program_,    *declarations_, *blocks_,   *assignments_,
                  *expressions_,     *control_,    *timers_,       *channels_, *guards_,
                  *choice_,          *exceptions_, *functions_,    *asm_} {}

}  // namespace veldor
