#include "naming/channel_names.h"

#include "engine/codes.h"
#include "naming/name_chars.h"
#include "naming/roles.h"
#include "naming/symbol_key.h"

namespace veldor {
namespace {

constexpr std::string_view kInputHead = "IN";
constexpr std::string_view kOutputHead = "OUT";
constexpr std::string_view kLabelHead = "U";

std::string_view HeadOf(ChannelDirection direction) {
  return direction == ChannelDirection::kIn ? kInputHead : kOutputHead;
}

}  // namespace

std::string ChannelName(ChannelDirection direction, std::int64_t k) {
  return std::string(HeadOf(direction)) + Int64ToText(k);
}

std::optional<ChannelNumber> DecodeChannelName(std::string_view name) {
  for (ChannelDirection direction : {ChannelDirection::kIn, ChannelDirection::kOut}) {
    const std::string_view head = HeadOf(direction);
    if (!name.starts_with(head)) continue;
    const std::string_view digits = name.substr(head.size());
    if (!AllDigits(digits)) return std::nullopt;
    return ChannelNumber{direction, TextToInt64(digits)};
  }
  return std::nullopt;
}

std::string ChannelKey(std::string_view main, ChannelDirection direction, std::int64_t k) {
  return EncodeSymbolKey(
      {SymbolKind::kVariable, ValueType::kChannel, std::string(main), ChannelName(direction, k)});
}

std::string ChannelFlag(std::string_view main, ChannelDirection direction, std::int64_t k) {
  return FlagOf(ChannelKey(main, direction, k));
}

std::string ChannelLabel(std::int64_t k) { return std::string(kLabelHead) + Int64ToText(k); }

std::optional<std::string_view> ChannelLabelNumber(std::string_view label) {
  if (label.size() <= kLabelHead.size() || !label.starts_with(kLabelHead)) return std::nullopt;
  return label.substr(kLabelHead.size());
}

}  // namespace veldor
