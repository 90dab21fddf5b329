// The actions of FUNCTION and MACRO declarations and of calls.
#ifndef VELDOR_FRONTEND_FUNCTION_ACTIONS_H_
#define VELDOR_FRONTEND_FUNCTION_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class FunctionActions {
 public:
  virtual ~FunctionActions() = default;

  // param: VAR name : type, and name : type.
  virtual void VarParam(const ParseValue& name, const ParseValue& type) = 0;
  virtual void ValueParam(const ParseValue& name, const ParseValue& type) = 0;
  // {open_function} (with a parameter list) and {open_function_plain}, after
  // the result type.
  virtual void OpenFunction(const ParseValue& name, const ParseValue& type) = 0;
  virtual void OpenFunctionPlain(const ParseValue& name, const ParseValue& type) = 0;
  // function_decl, once its body statement is reduced.
  virtual void FunctionDecl(const ParseValue& body) = 0;
  // macro_decl with a parameter list, once its statement is reduced.
  virtual void MacroDecl() = 0;

  // arg_list: each argument name as it is reduced, left to right; then the
  // call (as a process or as an expression factor).
  virtual void CallArgument(const ParseValue& name) = 0;
  virtual ParseValue Call(const ParseValue& function) = 0;
  // The call |call| (Call's value) stands as a statement, or as a value in
  // an expression.
  virtual ParseValue CallStatement(const ParseValue& call) = 0;
  virtual ParseValue CallValue(const ParseValue& call) = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_FUNCTION_ACTIONS_H_
