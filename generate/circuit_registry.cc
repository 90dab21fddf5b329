#include "generate/circuit_registry.h"

namespace veldor {

std::int64_t CircuitRegistry::AddSlot(const std::string& ring) {
  auto [it, inserted] = slots_.try_emplace(ring, 0);
  if (inserted) rings_.push_back(ring);
  return ++it->second;
}

void CircuitRegistry::Clear() {
  branches_.clear();
  alternatives_.clear();
  slots_.clear();
  rings_.clear();
  started_at_once_.clear();
  cycles_.clear();
}

}  // namespace veldor
