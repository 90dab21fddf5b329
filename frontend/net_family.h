// What the families of net-building actions share. NetTranslator owns one
// TranslationContext per compile; each family's actions (translate_<family>.cc)
// derive from NetFamily, which names the context's parts as the actions use
// them and holds the checks several families make.
#ifndef VELDOR_FRONTEND_NET_FAMILY_H_
#define VELDOR_FRONTEND_NET_FAMILY_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net.h"
#include "frontend/action_messages.h"
#include "frontend/compiler.h"
#include "frontend/translation_state.h"
#include "frontend/translator.h"
#include "generate/gen_context.h"
#include "symbols/symbol.h"

namespace veldor {

// The most input channels, and the most output channels, a header may
// declare. Every input channel has a queue that the run feeds from at every
// iteration, so a count in the millions would only exhaust memory and time.
inline constexpr std::int32_t kMaxChannels = 65536;

struct TranslationContext {
  // Builds into |net|, which the caller has emptied, as |options| say;
  // records the header's facts in |outcome|.
  TranslationContext(Net& net, const CompileOptions& options, CompileOutcome& outcome);
  TranslationContext(const TranslationContext&) = delete;
  TranslationContext& operator=(const TranslationContext&) = delete;

  Net& net;
  std::int32_t initial_suffix;
  std::int64_t max_neurons;
  CompileOutcome& outcome;
  TranslationState state;
  GenContext gen;
  ActionMessages messages;
};

class NetFamily {
 protected:
  explicit NetFamily(TranslationContext& context);

  // Reports |message| unless |holds|; gives |holds|.
  bool Check(bool holds, std::string_view message);
  void Report(std::string_view message) { messages_.Report(message); }
  void Note(std::string_view message) { messages_.Note(message); }
  const std::string& TokenText() const { return messages_.TokenText(); }
  int Line() const { return messages_.Line(); }
  // Records the current source line for the neurons made next.
  void MarkLine();
  // Keeps what a generator placed and gives it as the reduced symbol's
  // value, an expression's with the type of its value.
  ParseValue KeepBlock(const Placed& placed, ValueType type = ValueType::kOther);
  // Constructs that need the scope frame ask this first: under NORESET it
  // reports "NORESET flag is ON" and gives false.
  bool ResetLinksExist();

  // The variable |name| visible from the current scope; Resolve: failing
  // that, the constant.
  Symbol FindVariable(const std::string& name) const;
  Symbol Resolve(const std::string& name) const;
  // The key of the channel or guard |name| of type |type|, or "" after
  // reporting |message|.
  std::string FindFlagged(const std::string& name, ValueType type, std::string_view message);
  // True when |key| is an array's (its elements are neurons, its key not).
  bool IsWholeArray(const std::string& key) const;
  // The type an assignment, SEND or RECEIVE judges |target| by.
  ValueType TargetType(const ParseValue& target);
  // "(a net holds at most N neurons)", the tail of every message of the limit.
  std::string NeuronLimitText() const;

  Net& net_;
  const std::int32_t initial_suffix_;
  const std::int64_t max_neurons_;
  CompileOutcome& outcome_;
  TranslationState& state_;
  GenContext& gen_;
  ActionMessages& messages_;
};

// Each family's actions that build the net, made in its translate_<family>.cc.
std::unique_ptr<ProgramActions> NetProgramActions(TranslationContext& context);
std::unique_ptr<DeclarationActions> NetDeclarationActions(TranslationContext& context);
std::unique_ptr<BlockActions> NetBlockActions(TranslationContext& context);
std::unique_ptr<AssignmentActions> NetAssignmentActions(TranslationContext& context);
std::unique_ptr<ExpressionActions> NetExpressionActions(TranslationContext& context);
std::unique_ptr<ControlActions> NetControlActions(TranslationContext& context);
std::unique_ptr<TimerActions> NetTimerActions(TranslationContext& context);
std::unique_ptr<ChannelActions> NetChannelActions(TranslationContext& context);
std::unique_ptr<GuardActions> NetGuardActions(TranslationContext& context);
std::unique_ptr<ChoiceActions> NetChoiceActions(TranslationContext& context);
std::unique_ptr<ExceptionActions> NetExceptionActions(TranslationContext& context);
std::unique_ptr<FunctionActions> NetFunctionActions(TranslationContext& context);
std::unique_ptr<AsmActions> NetAsmActions(TranslationContext& context);

}  // namespace veldor

#endif  // VELDOR_FRONTEND_NET_FAMILY_H_
