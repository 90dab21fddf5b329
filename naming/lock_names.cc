#include "naming/lock_names.h"

#include "engine/neuron_name.h"

namespace veldor {
namespace {

constexpr std::string_view kRingHead = "VARL";

}  // namespace

std::string LockCounterOf(std::string_view name) {
  return CutName(std::string(kRingHead) + std::string(name));
}

bool IsLockRingName(std::string_view name) {
  return name.starts_with(kRingHead);
}

}  // namespace veldor
