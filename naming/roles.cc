#include "naming/roles.h"

namespace veldor {

std::optional<std::string_view> PrefixOfRole(std::string_view name, std::string_view suffix) {
  if (name.size() <= suffix.size() || !name.ends_with(suffix)) return std::nullopt;
  return name.substr(0, name.size() - suffix.size());
}

}  // namespace veldor
