#include "frontend/net_family.h"

#include "engine/codes.h"

namespace veldor {

TranslationContext::TranslationContext(Net& net, const CompileOptions& options,
                                       CompileOutcome& outcome)
    : net(net),
      initial_suffix(options.initial_suffix),
      max_neurons(options.max_neurons),
      outcome(outcome),
      gen(net, state.symbols(), state.scopes()) {
  gen.set_max_neurons(max_neurons);
}

NetFamily::NetFamily(TranslationContext& context)
    : net_(context.net),
      initial_suffix_(context.initial_suffix),
      max_neurons_(context.max_neurons),
      outcome_(context.outcome),
      state_(context.state),
      gen_(context.gen),
      messages_(context.messages) {}

// --- shared by every action ----------------------------------------------------

void NetFamily::MarkLine() { net_.SetOriginLine(Line()); }

ParseValue NetFamily::KeepBlock(const Placed& placed, ValueType type) {
  state_.Keep(placed);
  return ParseValue::Typed(state_.current_block(), type);
}

bool NetFamily::Check(bool holds, std::string_view message) {
  if (!holds) Report(message);
  return holds;
}

bool NetFamily::ResetLinksExist() { return Check(gen_.reset_enabled(), "NORESET flag is ON"); }

Symbol NetFamily::FindVariable(const std::string& name) const {
  return state_.symbols().FindVariable(state_.scopes(), state_.reset_scope(), name);
}

Symbol NetFamily::Resolve(const std::string& name) const {
  return state_.symbols().Resolve(state_.scopes(), state_.reset_scope(), name);
}

// A target without a type of its own (a guard, an exception) is judged by
// the condition of the innermost IF or WHILE around it that no such target
// has taken yet, and takes it: that IF or WHILE then answers for the next
// one out. Programs have always been judged so, and a program must keep
// the messages it gets.
ValueType NetFamily::TargetType(const ParseValue& target) {
  if (target.type != ValueType::kOther) return target.type;
  return state_.TakeConditionType();
}

std::string NetFamily::FindFlagged(const std::string& name, ValueType type,
                                   std::string_view message) {
  const Symbol symbol = FindVariable(name);
  const bool found = symbol.kind == SymbolKind::kVariable && symbol.type == type;
  if (!Check(found, message)) return "";
  return symbol.key;
}

bool NetFamily::IsWholeArray(const std::string& key) const {
  return state_.symbols().IsWholeArray(key);
}

// --- the size of the net ---------------------------------------------------------

std::string NetFamily::NeuronLimitText() const {
  return "(a net holds at most " + Int64ToText(max_neurons_) + " neurons)";
}

}  // namespace veldor
