#include "naming/lock_names.h"

#include "engine/codes.h"
#include "engine/neuron_name.h"
#include "naming/roles.h"

namespace veldor {
namespace {

constexpr std::string_view kRingHead = "VARL";

}  // namespace

std::string LockCounterOf(std::string_view name) {
  return CutName(std::string(kRingHead) + std::string(name));
}

std::string LockSlotOf(std::string_view ring, std::int64_t k) {
  return RoleOf(ring, Int64ToText(k));
}

std::string LockSlotDelayOf(std::string_view ring, std::int64_t k) {
  return RoleOf(ring, Int64ToText(k) + "d");
}

bool IsLockRingName(std::string_view name) {
  return name.starts_with(kRingHead);
}

}  // namespace veldor
