// HeldNeuron: a neuron that a run reads or sets every iteration (the start
// and end neurons, GuessR, the break neuron, an input channel's value and
// flag), found by name once and then held by its slot for as long as the
// net keeps its shape. Reading and setting behave exactly as Net::GetValue
// and Net::SetValue of the name: a missing neuron reads -255 and takes no
// value; the first neuron in list order of that name is the one meant.
#ifndef VELDOR_SESSION_HELD_NEURON_H_
#define VELDOR_SESSION_HELD_NEURON_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/extended.h"
#include "engine/net.h"
#include "engine/net_view.h"

namespace veldor {

class HeldNeuron {
 public:
  HeldNeuron() = default;
  explicit HeldNeuron(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // Holds another neuron from now on.
  void set_name(std::string_view name);

  bool Exists(const Net& net) const { return SlotIn(net) != NetView::kNone; }
  extended Value(const Net& net) const {
    const NetView::Id slot = SlotIn(net);
    return slot == NetView::kNone ? kMissingValue : NetView(net).value(slot);
  }
  void Set(Net& net, extended value) const {
    const NetView::Id slot = SlotIn(net);
    if (slot != NetView::kNone) net.SetSlotValue(slot, value);
  }

  // The neuron's slot in |net|, or NetView::kNone when it has none.
  NetView::Id SlotIn(const Net& net) const {
    const NetView view(net);
    if (view.topology_version() != version_) Find(view);
    return slot_;
  }

 private:
  void Find(const NetView& view) const;

  std::string name_;
  // What the last look found, and in which shape; a Net's versions are its
  // own, so no other net's shape is taken for it.
  mutable std::uint64_t version_ = 0;
  mutable NetView::Id slot_ = NetView::kNone;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_HELD_NEURON_H_
