// Translation of the program header and of the completion of the program,
// and the check that runs after every action.
#include "engine/codes.h"
#include "frontend/net_family.h"
#include "generate/declarations.h"
#include "generate/program.h"
#include "naming/channel_names.h"

namespace veldor {
namespace {

class NetProgram final : public ProgramActions, NetFamily {
 public:
  explicit NetProgram(TranslationContext& context) : NetFamily(context) {}

  // --- header and completion ---------------------------------------------------

  void OpenProgram(const ParseValue& name, const ParseValue& inputs,
                   const ParseValue& outputs) override {
    (void)name;  // the program's name plays no part in the net
    MarkLine();
    gen_.Start(initial_suffix_);
    state_.Start(gen_.root());
    outcome_.main_block_name = gen_.root();
    state_.Keep(InsertRootBlock(gen_));
    const auto fits = [](const ParseValue& count) {
      return count.exact && count.int_value >= 0 && count.int_value <= kMaxChannels;
    };
    if (!Check(fits(inputs) && fits(outputs),
               "too many channels (the limit is " + Int64ToText(kMaxChannels) + " of each kind)")) {
      return;
    }
    const auto in = static_cast<std::int32_t>(inputs.int_value);
    const auto out = static_cast<std::int32_t>(outputs.int_value);
    const std::vector<std::string> channels = InsertChannels(gen_, in, out);
    for (std::int32_t k = 0; k < in + out; ++k) {
      const std::string name = k < in ? ChannelName(ChannelDirection::kIn, k + 1)
                                      : ChannelName(ChannelDirection::kOut, k - in + 1);
      state_.symbols().DeclareName(gen_.root(), name);
      outcome_.variables.push_back({name, channels[k], ValueType::kChannel, 0});
    }
    outcome_.input_channels = in;
    outcome_.output_channels = out;
  }

  void ResetOption(bool no_reset) override {
    gen_.set_reset_enabled(!no_reset);
    if (!no_reset) InsertRootReset(gen_);
  }

  ParseValue Program(const ParseValue& main_statement) override {
    (void)main_statement;  // the current block is the main statement's
    const std::string main_block = state_.current_block();
    FinishProgram(gen_, main_block, state_.Removals());
    for (ProgramVariable& variable : outcome_.variables) {
      const auto content = state_.channel_contents().find(variable.key);
      if (variable.type == ValueType::kChannel && content != state_.channel_contents().end()) {
        variable.content = content->second;
      }
    }
    state_.Finish();
    return ParseValue::Name(main_block);
  }

  // Every neuron is made through GenContext::Make, which refuses those past
  // the limit; the action that asked for one is where the program passed it.
  // Runs after every action, so the message is made only when it is due.
  void ActionDone() override {
    if (gen_.neuron_limit_passed()) Report("program too large " + NeuronLimitText());
  }
};

}  // namespace

std::unique_ptr<ProgramActions> NetProgramActions(TranslationContext& context) {
  return std::make_unique<NetProgram>(context);
}

}  // namespace veldor
