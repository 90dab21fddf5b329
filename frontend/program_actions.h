// The actions of the program header and of its completion, and the check
// that runs after every action.
#ifndef VELDOR_FRONTEND_PROGRAM_ACTIONS_H_
#define VELDOR_FRONTEND_PROGRAM_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class ProgramActions {
 public:
  virtual ~ProgramActions() = default;

  // {open_program}, after IS: name, input and output channel counts (Int).
  virtual void OpenProgram(const ParseValue& name, const ParseValue& inputs,
                           const ParseValue& outputs) = 0;
  // reset_option: |no_reset| when the header says NORESET.
  virtual void ResetOption(bool no_reset) = 0;
  // program, at ENDDEF DOT: the main statement's Block.
  virtual ParseValue Program(const ParseValue& main_statement) = 0;

  // Runs after each action that reported nothing, for the checks that no
  // single action owns (the size of the net): a Report here ends the parse
  // like one in the action itself.
  virtual void ActionDone() = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_PROGRAM_ACTIONS_H_
