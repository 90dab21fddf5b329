// Translation of IF, the loops, BREAK and CONTINUE. Their components
// (condition, branches, body) are made detached and wired by the
// construct's generator at the end; a loop's own block is made at its
// keyword, so that a BREAK inside can reach it.
#include <string>
#include <vector>

#include "frontend/net_family.h"
#include "generate/control.h"

namespace veldor {
namespace {

class NetControl final : public ControlActions, NetFamily {
 public:
  explicit NetControl(TranslationContext& context) : NetFamily(context) {}

  // The condition's type, unless a target inside took it (TargetType).
  bool ConditionIsBoolean(std::string_view message) {
    return Check(state_.TakeConditionType() == ValueType::kBoolean, message);
  }

  ParseValue Condition(const ParseValue& expression) override {
    state_.OpenCondition(expression.type);
    return expression;
  }

  // --- IF ------------------------------------------------------------------------------

  void OpenIf() override { state_.Detach("if"); }

  ParseValue IfProcess(const ParseValue& condition, const ParseValue& then_process,
                       const ParseValue& else_process) override {
    state_.Reattach();
    if (!ConditionIsBoolean("IF must have a boolean expression")) return {};
    MarkLine();
    return KeepBlock(
        InsertIf(gen_, state_.CurrentSite(), condition.name, then_process.name, else_process.name));
  }

  // --- WHILE, REPEAT ---------------------------------------------------------------------

  void OpenLoop(Placed (*open)(GenContext&, const Site&), std::string_view word) {
    MarkLine();
    const Site site = state_.CurrentSite();
    KeepBlock(open(gen_, site));
    state_.PushLoop(state_.current_block());
    loop_scopes_.push_back(site.reset);
    state_.Detach(word);
  }

  std::string CloseLoop() {
    const std::string loop = state_.InnermostLoop();
    state_.PopLoop();
    if (!loop_scopes_.empty()) loop_scopes_.pop_back();
    return loop;
  }

  void OpenWhile() override { OpenLoop(InsertWhile, "while"); }

  ParseValue WhileProcess(const ParseValue& condition, const ParseValue& process) override {
    state_.Reattach();
    if (!ConditionIsBoolean("WHILE must have a boolean expression")) return {};
    const std::string loop = CloseLoop();
    return KeepBlock(CloseWhile(gen_, state_.CurrentSite(), loop, condition.name, process.name));
  }

  void OpenRepeat() override { OpenLoop(InsertRepeat, "repeat"); }

  ParseValue RepeatProcess(const ParseValue& statement, const ParseValue& condition) override {
    state_.Reattach();
    if (!ConditionIsBoolean("REPEAT must have a boolean expression")) return {};
    const std::string loop = CloseLoop();
    return KeepBlock(CloseRepeat(gen_, state_.CurrentSite(), loop, condition.name, statement.name));
  }

  // --- BREAK, CONTINUE -------------------------------------------------------------------

  // A BREAK ends the loop body's scope, when the body has one of its own: with
  // no SEQ, PAR, CHOOSE or LOCK opened inside the loop, the scope at hand is
  // the one that holds the loop, and resetting it would drop the statement
  // that follows the loop.
  ParseValue BreakProcess() override {
    if (!ResetLinksExist()) return {};
    if (!Check(state_.InLoop(), "BREAK outside a WHILE or REPEAT loop")) return {};
    MarkLine();
    const Site site = state_.CurrentSite();
    const bool body_has_scope = loop_scopes_.empty() || loop_scopes_.back() != site.reset;
    return KeepBlock(InsertBreak(gen_, site, state_.InnermostLoop(), body_has_scope));
  }

  ParseValue ContinueProcess() override {
    if (!ResetLinksExist()) return {};
    MarkLine();
    return KeepBlock(InsertContinue(gen_, state_.CurrentSite()));
  }

 private:
  // A BREAK in the scope its loop was made in is in a loop body that has
  // no scope of its own.
  std::vector<std::string>& loop_scopes_ = state_.loop_scopes();
};

}  // namespace

std::unique_ptr<ControlActions> NetControlActions(TranslationContext& context) {
  return std::make_unique<NetControl>(context);
}

}  // namespace veldor
