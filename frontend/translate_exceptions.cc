// Translation of scope control (RETRY, ABORT, RESET, RETURN) and of
// exceptions (RAISE, WHEN handlers, PROPAGATE, and the passing of what a
// block does not catch at its end).
#include "frontend/net_family.h"
#include "generate/processes.h"
#include "generate/scope_control.h"
#include "naming/symbol_key.h"

namespace veldor {
namespace {

class NetExceptions final : public ExceptionActions, NetFamily {
 public:
  explicit NetExceptions(TranslationContext& context) : NetFamily(context) {}

  void CheckReset() override { ResetLinksExist(); }

  // N carets choose the scope N places out; the scopes inside it are reset
  // with it.
  ParseValue ScopeRequest(const ParseValue& depth, veldor::ScopeRequest request) {
    if (!ResetLinksExist()) return {};
    const std::size_t carets = depth.int_value > 0 ? static_cast<std::size_t>(depth.int_value) : 0;
    std::vector<std::string> inner;
    for (std::size_t i = 0; i < carets; ++i) inner.push_back(state_.ResetScopeAt(i));
    Site site = state_.CurrentSite();
    site.reset = state_.ResetScopeAt(carets);
    MarkLine();
    return KeepBlock(InsertScopeRequest(gen_, site, request, inner));
  }

  ParseValue RetryProcess(const ParseValue& depth) override {
    return ScopeRequest(depth, veldor::ScopeRequest::kRetry);
  }

  ParseValue AbortProcess(const ParseValue& depth) override {
    return ScopeRequest(depth, veldor::ScopeRequest::kAbort);
  }

  ParseValue ResetProcess(const ParseValue& depth) override {
    return ScopeRequest(depth, veldor::ScopeRequest::kReset);
  }

  ParseValue ReturnProcess(const ParseValue& name) override {
    if (!ResetLinksExist()) return {};
    const Symbol value = Resolve(name.name);
    if (!Check(value.found(), "Don't recognize variable to return")) return {};
    MarkLine();
    return KeepBlock(InsertReturn(gen_, state_.CurrentSite(), value.key));
  }

  // The check for NORESET has run at the name ({check_reset}).
  ParseValue RaiseProcess(const ParseValue& exception) override {
    MarkLine();
    const ParseValue block = KeepBlock(
        InsertRaise(gen_, state_.CurrentSite(), ExceptionKey(state_.reset_scope(), exception.name)));
    if (!state_.pending_exceptions().Contains(exception.name)) {
      state_.pending_exceptions().InsertFront(exception.name);
    }
    return block;
  }

  void OpenHandler(const ParseValue& exception) override {
    state_.EnterHandler(exception.name);
    state_.Detach("exception");
  }

  void Handler(const ParseValue& exception, const ParseValue& statement) override {
    state_.Reattach();
    state_.LeaveHandler();
    const Site site = state_.CurrentSite();
    const Symbol handled = FindVariable(exception.name);
    if (!Check(handled.kind == SymbolKind::kException, "Don't recognize exception")) return;
    InsertWhen(gen_, site, handled.key, statement.name);
    state_.pending_exceptions().Remove(exception.name);
  }

  // In the main program there is no enclosing scope to pass the exception
  // to, so PROPAGATE does nothing there.
  ParseValue PropagateProcess() override {
    if (!ResetLinksExist()) return {};
    if (!Check(state_.InHandler(), "PROPAGATE outside an exception handler")) return {};
    MarkLine();
    const std::string scope = state_.reset_scope();
    if (gen_.IsRoot(scope)) return KeepBlock(InsertSkip(gen_, state_.CurrentSite()));
    const std::string target =
        state_.symbols().FindRaiseTarget(state_.scopes(), scope, state_.HandledException());
    return KeepBlock(InsertRaise(gen_, state_.CurrentSite(), target));
  }

  // Just before a SEQ, PAR, CHOOSE or LOCK ends: what it raised and did not
  // catch goes to the enclosing scope, the latest raised first.
  void PassExceptions() override {
    const Site site = state_.CurrentSite();
    const std::string outer = state_.scopes().ParentName(site.reset);
    while (const std::optional<std::string> name = state_.pending_exceptions().RemoveFirst()) {
      PassException(gen_, site, outer, *name);
    }
  }
};

}  // namespace

std::unique_ptr<ExceptionActions> NetExceptionActions(TranslationContext& context) {
  return std::make_unique<NetExceptions>(context);
}

}  // namespace veldor
