// A read-only view of a Net by slot, for the code that reads the whole net
// at once and must not go through names: the step's flat form, the equation
// listing and the reference step.
//
// A slot is a neuron's place in creation order. Removing a neuron leaves
// its slot dead; order() lists the live slots, which is list order. A
// neuron's synapses are kept oldest first, so list order (newest first) is
// their reverse. The view holds a reference: it is valid while the Net is
// and shows its changes; the lists it gives are valid until the next change.
#ifndef VELDOR_ENGINE_NET_VIEW_H_
#define VELDOR_ENGINE_NET_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/net.h"

namespace veldor {

class NetView {
 public:
  using Id = Net::Id;
  using Synapse = Net::Synapse;
  static constexpr Id kNone = Net::kNone;

  explicit NetView(const Net& net) : net_(net) {}

  // Slots ever used since the last clear, dead ones included.
  std::size_t slot_count() const { return net_.slots_.size(); }
  // Live slots in list order.
  const std::vector<Id>& order() const { return net_.Order(); }
  // Changes whenever synapses, neurons, a bias or a function change.
  std::uint64_t topology_version() const { return net_.topology_version_; }

  bool alive(Id id) const { return net_.slots_[id].alive; }
  extended bias(Id id) const { return net_.biases_[id]; }
  ActivationFunction function(Id id) const { return net_.slots_[id].function; }
  extended value(Id id) const { return net_.values_[id]; }
  std::span<const Synapse> out(Id id) const { return net_.OutOf(id); }
  // Sources of synapses into |id|; may hold dead or repeated slots.
  std::span<const Id> feeders(Id id) const { return net_.ids_.View(net_.slots_[id].feeders); }

  std::string_view name(Id id) const { return net_.NameOf(id); }
  // The source line recorded when the neuron was made (Net::OriginLineOf).
  int origin_line(Id id) const { return net_.slots_[id].origin_line; }
  // Names are numbered densely from 0; neurons may share one.
  std::uint32_t name_id(Id id) const { return net_.slots_[id].name_id; }
  std::size_t name_count() const { return net_.names_.size(); }
  // Live slots named |name_id|, in list order.
  std::span<const Id> slots_named(std::uint32_t name_id) const {
    return net_.IdsNamed(name_id);
  }
  // The first live slot named |name| (cut to 24 characters), or kNone.
  Id Find(std::string_view name) const { return net_.Find(name); }

 private:
  const Net& net_;
};

}  // namespace veldor

#endif  // VELDOR_ENGINE_NET_VIEW_H_
