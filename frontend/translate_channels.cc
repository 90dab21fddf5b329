// Translation of SEND and RECEIVE.
#include "frontend/net_family.h"
#include "generate/channels.h"

namespace veldor {
namespace {

class NetChannels final : public ChannelActions, NetFamily {
 public:
  explicit NetChannels(TranslationContext& context) : NetFamily(context) {}

  // A channel carries the code of a boolean, an integer or a real, and
  // nothing else has one neuron to copy.
  // An array's key carries its elements' type letter but names no neuron, so
  // its values would be lost on the way: it is no primitive either.
  std::string TransferChannel(const ParseValue& target, const ParseValue& channel) {
    const ValueType type = TargetType(target);
    const bool primitive =
        type == ValueType::kBoolean || type == ValueType::kInteger || type == ValueType::kReal;
    if (!Check(primitive && !IsWholeArray(target.name), "Can only send primitive types")) return "";
    return FindFlagged(channel.name, ValueType::kChannel, "Don't recognize channel");
  }

  // What a channel carries has no type of its own; the variables the
  // program moves through it give it one, unless they disagree.
  void NoteChannelContent(const std::string& channel, ValueType type) {
    const auto [it, inserted] = state_.channel_contents().try_emplace(channel, type);
    if (!inserted && it->second != type) it->second = ValueType::kOther;
  }

  // send_process -> SEND target TO name
  ParseValue SendProcess(const ParseValue& target, const ParseValue& channel) override {
    const std::string key = TransferChannel(target, channel);
    if (key.empty()) return {};
    NoteChannelContent(key, target.type);
    MarkLine();
    return KeepBlock(InsertSend(gen_, state_.CurrentSite(), key, target.name));
  }

  // receive_process -> RECEIVE target FROM name
  ParseValue ReceiveProcess(const ParseValue& target, const ParseValue& channel) override {
    const std::string key = TransferChannel(target, channel);
    if (key.empty()) return {};
    NoteChannelContent(key, target.type);
    MarkLine();
    return KeepBlock(InsertReceive(gen_, state_.CurrentSite(), key, target.name));
  }
};

}  // namespace

std::unique_ptr<ChannelActions> NetChannelActions(TranslationContext& context) {
  return std::make_unique<NetChannels>(context);
}

}  // namespace veldor
