// The actions of assignments: x := e and a[i] := e.
#ifndef VELDOR_FRONTEND_ASSIGNMENT_ACTIONS_H_
#define VELDOR_FRONTEND_ASSIGNMENT_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class AssignmentActions {
 public:
  virtual ~AssignmentActions() = default;

  // target -> name (of an assignment, SEND or RECEIVE): gives the target's
  // symbol key with its type.
  virtual ParseValue Target(const ParseValue& name) = 0;
  // {open_assign} after :=, then the assignment.
  virtual void OpenAssign(const ParseValue& target) = 0;
  virtual ParseValue Assignment(const ParseValue& target, const ParseValue& expression) = 0;
  // {open_element_index} after target [, before the index: the index, like
  // the value, is made before the assignment's block.
  virtual void OpenElementIndex(const ParseValue& target) { (void)target; }
  // {open_element_assign} after target [ index ], then the assignment.
  virtual void OpenElementAssign(const ParseValue& target, const ParseValue& index) = 0;
  virtual ParseValue ElementAssignment(const ParseValue& target, const ParseValue& index,
                                       const ParseValue& value) = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_ASSIGNMENT_ACTIONS_H_
