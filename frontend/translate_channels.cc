// Translation of SEND, RECEIVE, GUARD, START and WAIT.
#include "frontend/net_translator.h"
#include "generate/channels.h"
#include "generate/guards.h"

namespace veldor {

// A channel carries the code of a boolean, an integer or a real, and
// nothing else has one neuron to copy.
// An array's key carries its elements' type letter but names no neuron, so
// its values would be lost on the way: it is no primitive either.
std::string NetTranslator::TransferChannel(const ParseValue& target, const ParseValue& channel) {
  const ValueType type = TargetType(target);
  const bool primitive =
      type == ValueType::kBoolean || type == ValueType::kInteger || type == ValueType::kReal;
  if (!Check(primitive && !IsWholeArray(target.name), "Can only send primitive types")) return "";
  return FindFlagged(channel.name, ValueType::kChannel, "Don't recognize channel");
}

std::string NetTranslator::FindGuard(const ParseValue& guard) {
  return FindFlagged(guard.name, ValueType::kGuard, "Cannot access guard variable");
}

// What a channel carries has no type of its own; the variables the
// program moves through it give it one, unless they disagree.
void NetTranslator::NoteChannelContent(const std::string& channel, ValueType type) {
  const auto [it, inserted] = channel_contents_.try_emplace(channel, type);
  if (!inserted && it->second != type) it->second = ValueType::kOther;
}

// send_process -> SEND target TO name
ParseValue NetTranslator::SendProcess(const ParseValue& target, const ParseValue& channel) {
  const std::string key = TransferChannel(target, channel);
  if (key.empty()) return {};
  NoteChannelContent(key, target.type);
  MarkLine();
  return KeepBlock(InsertSend(gen_, state_.CurrentSite(), key, target.name));
}

// receive_process -> RECEIVE target FROM name
ParseValue NetTranslator::ReceiveProcess(const ParseValue& target, const ParseValue& channel) {
  const std::string key = TransferChannel(target, channel);
  if (key.empty()) return {};
  NoteChannelContent(key, target.type);
  MarkLine();
  return KeepBlock(InsertReceive(gen_, state_.CurrentSite(), key, target.name));
}

// start_process -> START name
ParseValue NetTranslator::StartProcess(const ParseValue& guard) {
  const std::string key = FindGuard(guard);
  if (key.empty()) return {};
  MarkLine();
  return KeepBlock(InsertStart(gen_, state_.CurrentSite(), key));
}

// wait_process -> WAIT name
ParseValue NetTranslator::WaitProcess(const ParseValue& guard) {
  const std::string key = FindGuard(guard);
  if (key.empty()) return {};
  MarkLine();
  return KeepBlock(InsertWait(gen_, state_.CurrentSite(), key));
}

// The attached process is made before the GUARD block and started only by
// the guard's pulse, so it must not hang on the statement's activator.
void NetTranslator::OpenGuard() {
  state_.Detach("guard");
}

// guard_process -> GUARD open_guard statement WITH name
ParseValue NetTranslator::GuardProcess(const ParseValue& statement, const ParseValue& guard) {
  state_.Reattach();
  const std::string key = FindGuard(guard);
  if (key.empty()) return {};
  MarkLine();
  return KeepBlock(InsertGuard(gen_, state_.CurrentSite(), statement.name, key));
}

}  // namespace veldor
