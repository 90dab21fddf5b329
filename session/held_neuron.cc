#include "session/held_neuron.h"

namespace veldor {

void HeldNeuron::set_name(std::string_view name) {
  if (name == name_) return;
  name_ = std::string(name);
  version_ = 0;  // no Net has version 0
}

void HeldNeuron::Find(const NetView& view) const {
  slot_ = view.Find(name_);
  version_ = view.topology_version();
}

}  // namespace veldor
