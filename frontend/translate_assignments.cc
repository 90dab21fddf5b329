// Translation of assignments: x := e and a[i] := e. The value is made
// before the assignment's own block, detached, and wired by its generator.
#include "frontend/net_family.h"
#include "frontend/operand_checks.h"
#include "generate/assignments.h"

namespace veldor {
namespace {

class NetAssignments final : public AssignmentActions, NetFamily {
 public:
  explicit NetAssignments(TranslationContext& context) : NetFamily(context) {}

  // A variable's key, or failing that a constant's, with its type (a guard's
  // or an exception's has none).
  ParseValue Target(const ParseValue& name) override {
    const Symbol symbol = Resolve(name.name);
    if (!Check(symbol.found(), "Don't recognize variable")) return {};
    reads_before_target_ = state_.ComputedReads(symbol.key);
    return ParseValue::Typed(symbol.key, symbol.value_type());
  }

  // --- assignments -------------------------------------------------------------------

  // The value is made before the assignment's own block, detached, and wired
  // by the assignment's generator.
  void OpenAssign(const ParseValue& target) override {
    (void)target;
    state_.Detach("assign");
  }

  // A value or a target without a type agrees with nothing.
  bool AssignedTypesAgree(const ParseValue& target, const ParseValue& value) {
    const ValueType type = TargetType(target);
    return Check(type != ValueType::kOther && type == value.type, "Diferent types in assignment");
  }

  ParseValue Assignment(const ParseValue& target, const ParseValue& expression) override {
    state_.Reattach();
    if (!AssignedTypesAgree(target, expression)) return {};
    if (!Check(!IsWholeArray(target.name),
               "An array is assigned one element at a time: name[index] := value")) {
      return {};
    }
    MarkLine();
    return KeepBlock(InsertAssign(gen_, state_.CurrentSite(), target.name, expression.name));
  }

  // The index is made detached too: a call in it is a block that the
  // activator would otherwise start, and move on past, as a statement.
  void OpenElementIndex(const ParseValue& target) override {
    (void)target;
    state_.Detach("assign");
  }

  void OpenElementAssign(const ParseValue& target, const ParseValue& index) override {
    if (!Check(IsWholeArray(target.name), "Don't recognize array")) return;
    Check(HasTypeIn(index, {ValueType::kInteger}), "Index array type must be integer");
  }

  ParseValue ElementAssignment(const ParseValue& target, const ParseValue& index,
                               const ParseValue& value) override {
    state_.Reattach();
    if (!AssignedTypesAgree(target, value)) return {};
    MarkLine();
    // An index or value that reads the target array itself: its access
    // ends while the assignment waits, and must not count as the write's.
    const bool reads_target = state_.ComputedReads(target.name) > reads_before_target_;
    const Placed placed = InsertArrayAssign(gen_, state_.CurrentSite(), target.name, index.name,
                                            value.name, reads_target);
    // An index and a value that both read one array take turns at its access.
    if (state_.ReadACommonArray(value.name, index.name)) {
      StartAfter(gen_, placed.block, value.name, index.name);
    }
    return KeepBlock(placed);
  }

 private:
  // The computed reads of the target's array made before its index and
  // value (no expression holds an assignment, so one count will do).
  int reads_before_target_ = 0;
};

}  // namespace

std::unique_ptr<AssignmentActions> NetAssignmentActions(TranslationContext& context) {
  return std::make_unique<NetAssignments>(context);
}

}  // namespace veldor
