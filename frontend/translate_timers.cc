// Translation of the timed processes TRY, DELAY and CYCLE: the process is
// made detached and wired by the timer's generator.
#include "frontend/net_family.h"
#include "frontend/parser.h"
#include "generate/timers.h"

namespace veldor {
namespace {

class NetTimers final : public TimerActions, NetFamily {
 public:
  explicit NetTimers(TranslationContext& context) : NetFamily(context) {}

  // --- TRY, DELAY, CYCLE ------------------------------------------------------------------

  // TRY needs the scope frame to cancel its process; DELAY and CYCLE do not.
  void OpenTimed(const ParseValue& kind) override {
    if (kind.int_value == TOK_TRY && !ResetLinksExist()) return;
    state_.Detach("alarm");
  }

  ParseValue TimedProcess(const ParseValue& kind, const ParseValue& alarm,
                          const ParseValue& process) override {
    state_.Reattach();
    const Symbol alarm_symbol = Resolve(alarm.name);
    if (!Check(alarm_symbol.found(), "Cannot access variable or constant for alarm")) return {};
    if (!Check(alarm_symbol.type == ValueType::kInteger,
               "Alarm Guards must be integer variables")) {
      return {};
    }
    const std::string& time = alarm_symbol.key;
    MarkLine();
    const Site site = state_.CurrentSite();
    switch (kind.int_value) {
      case TOK_TRY: return KeepBlock(InsertTry(gen_, site, process.name, time));
      case TOK_DELAY: return KeepBlock(InsertDelay(gen_, site, process.name, time));
      default: return KeepBlock(InsertCycle(gen_, site, process.name, time));
    }
  }
};

}  // namespace

std::unique_ptr<TimerActions> NetTimerActions(TranslationContext& context) {
  return std::make_unique<NetTimers>(context);
}

}  // namespace veldor
