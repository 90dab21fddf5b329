// The actions of the CONST, TYPE and VAR sections.
#ifndef VELDOR_FRONTEND_DECLARATION_ACTIONS_H_
#define VELDOR_FRONTEND_DECLARATION_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class DeclarationActions {
 public:
  virtual ~DeclarationActions() = default;

  // const_def with an INTEGER_LITERAL, REAL_LITERAL or bool_literal; the
  // literal's text is the token text.
  virtual void ConstInteger(const ParseValue& name) = 0;
  virtual void ConstReal(const ParseValue& name) = 0;
  virtual void ConstBoolean(const ParseValue& name) = 0;

  // array_type, sized by a constant's name or by an integer (Int); the
  // element type is a type word.
  virtual void ArrayOfNamedSize(const ParseValue& size_name, const ParseValue& element_type) = 0;
  virtual void ArrayOfSize(const ParseValue& size, const ParseValue& element_type) = 0;

  // name_list: each name as it is reduced, left to right.
  virtual void NameListItem(const ParseValue& name) = 0;
  // field_group of a RECORD: its names are fields, not variables, so they
  // must not stay listed for the next VAR declaration.
  virtual void FieldGroup() = 0;
  // var_decl: the type word of the names listed before it.
  virtual void VarDecl(const ParseValue& type) = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_DECLARATION_ACTIONS_H_
