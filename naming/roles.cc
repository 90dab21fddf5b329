#include "naming/roles.h"

namespace veldor {
namespace {

// The order a decoder tries: longest suffix first, so "dIn" before "In".
constexpr Role kDecodingOrder[] = {
    Role::kReset, Role::kRetry, Role::kAbort, Role::kResl, Role::kDRet, Role::kDAbr,
    Role::kWait,  Role::kOut,   Role::kEntryCounter, Role::kFlag, Role::kIn,
};

}  // namespace

std::string_view RoleSuffix(Role role) {
  switch (role) {
    case Role::kIn: return "In";
    case Role::kOut: return "Out";
    case Role::kReset: return "Reset";
    case Role::kRetry: return "Retry";
    case Role::kAbort: return "Abort";
    case Role::kResl: return "Resl";
    case Role::kDRet: return "dRet";
    case Role::kDAbr: return "dAbr";
    case Role::kWait: return "Wait";
    case Role::kEntryCounter: return "dIn";
    case Role::kFlag: return "Flg";
  }
  return {};
}

std::optional<BlockRole> DecodeRole(std::string_view name) {
  for (Role role : kDecodingOrder) {
    if (const std::optional<std::string_view> prefix = PrefixOfRole(name, RoleSuffix(role)))
      return BlockRole{*prefix, role};
  }
  return std::nullopt;
}

std::optional<std::string_view> PrefixOfRole(std::string_view name, std::string_view suffix) {
  if (name.size() <= suffix.size() || !name.ends_with(suffix)) return std::nullopt;
  return name.substr(0, name.size() - suffix.size());
}

}  // namespace veldor
