// Translation of GUARD, START and WAIT.
#include "frontend/net_family.h"
#include "generate/guards.h"

namespace veldor {
namespace {

class NetGuards final : public GuardActions, NetFamily {
 public:
  explicit NetGuards(TranslationContext& context) : NetFamily(context) {}

  std::string FindGuard(const ParseValue& guard) {
    return FindFlagged(guard.name, ValueType::kGuard, "Cannot access guard variable");
  }

  // start_process -> START name
  ParseValue StartProcess(const ParseValue& guard) override {
    const std::string key = FindGuard(guard);
    if (key.empty()) return {};
    MarkLine();
    return KeepBlock(InsertStart(gen_, state_.CurrentSite(), key));
  }

  // wait_process -> WAIT name
  ParseValue WaitProcess(const ParseValue& guard) override {
    const std::string key = FindGuard(guard);
    if (key.empty()) return {};
    MarkLine();
    return KeepBlock(InsertWait(gen_, state_.CurrentSite(), key));
  }

  // The attached process is made before the GUARD block and started only by
  // the guard's pulse, so it must not hang on the statement's activator.
  void OpenGuard() override { state_.Detach("guard"); }

  // guard_process -> GUARD open_guard statement WITH name
  ParseValue GuardProcess(const ParseValue& statement, const ParseValue& guard) override {
    state_.Reattach();
    const std::string key = FindGuard(guard);
    if (key.empty()) return {};
    MarkLine();
    return KeepBlock(InsertGuard(gen_, state_.CurrentSite(), statement.name, key));
  }
};

}  // namespace

std::unique_ptr<GuardActions> NetGuardActions(TranslationContext& context) {
  return std::make_unique<NetGuards>(context);
}

}  // namespace veldor
