#include "engine/net.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <cstring>
#include <queue>
#include <utility>

#include "engine/net_view.h"
#include "engine/step_pool.h"
#include "engine/stepper.h"

namespace veldor {

// Drives RemoveUnusedNeurons. A plain pass visits every neuron after the
// first and removes those with bias 0 whose name nothing targets; removals
// can free names both behind and ahead of the visit. The sweep keeps the
// neurons that qualify in a min-heap for the pass under way (those ahead of
// the visit) and a list for the next pass (those behind it), so each pass
// visits exactly the neurons a plain pass would act on, in the same order.
class UnusedSweep {
 public:
  explicit UnusedSweep(Net& net) : net_(net) {}

  // Runs passes until one removes nothing.
  void Run() {
    for (Net::Id id : net_.Order()) {
      if (Qualifies(id)) ahead_.push(id);
    }
    // Lets ForgetSynapse report freed names to this sweep while it removes. It must be reset at
    // the end, since the sweep is a local object of RemoveUnusedNeurons.
    net_.sweep_ = this;
    while (RunPass()) {
      for (Net::Id id : next_pass_) ahead_.push(id);
      next_pass_.clear();
    }
    net_.sweep_ = nullptr;
  }

  // Called when no synapse targets the name any more.
  void NameFreed(std::uint32_t name_id) {
    for (Net::Id id : net_.IdsNamed(name_id)) {
      if (net_.biases_[id] != 0) continue;
      if (id > position_) {
        ahead_.push(id);
      } else {
        next_pass_.push_back(id);
      }
    }
  }

 private:
  bool Qualifies(Net::Id id) const {
    const Net::Slot& s = net_.slots_[id];
    return s.alive && net_.biases_[id] == 0 && net_.names_[s.name_id].incoming == 0;
  }

  bool RunPass() {
    const std::vector<Net::Id>& order = net_.Order();
    if (order.empty()) return false;
    const Net::Id first = order.front();
    // Starting at the first neuron exempts it from this pass, as ids up to position_ are not acted
    // on.
    position_ = first;
    bool removed = false;
    while (!ahead_.empty()) {
      Net::Id id = ahead_.top();
      ahead_.pop();
      if (id <= position_) {
        // The pass's first neuron, or a repeat: it is looked at next pass.
        if (id == first && Qualifies(id)) next_pass_.push_back(id);
        continue;
      }
      // Checked again on leaving the heap, since an earlier removal may have changed the answer
      // after the push.
      if (!Qualifies(id)) continue;
      // Must be set before the removal, which calls NameFreed, and that sorts freed neurons into
      // this pass or the next by position_.
      position_ = id;
      // Removal is by name, so it takes the first neuron of that name,
      // which need not be the one visited.
      const std::string name(net_.NameOf(id));
      net_.RemoveNeuron(name);
      removed = true;
      // Say T stands at ids 0 and 3 and the visit is at 3: the removal takes 0, so 3 is still
      // there and gets its turn in the next pass.
      if (net_.slots_[id].alive) next_pass_.push_back(id);
    }
    return removed;
  }

  Net& net_;
  Net::Id position_ = 0;
  std::priority_queue<Net::Id, std::vector<Net::Id>, std::greater<Net::Id>> ahead_;
  std::vector<Net::Id> next_pass_;
};


namespace {

// Every Net numbers its shapes from a base of its own, so that a version
// seen of one Net is never taken for a shape of another (a caller holding
// slots may outlive the Net it found them in).
std::uint64_t FreshVersionBase() {
  static std::atomic<std::uint64_t> nets{0};
  return (nets.fetch_add(1) + 1) << 32;
}

}  // namespace

Net::Net() : step_threading_(DefaultStepThreading()) { topology_version_ = FreshVersionBase(); }
Net::~Net() = default;

void Net::ClearNet() {
  slots_.clear();
  biases_.clear();
  values_.clear();
  synapses_.Clear();
  ids_.Clear();
  second_users_.clear();
  name_index_.Clear();
  names_.clear();
  order_.clear();
  order_valid_ = true;
  neuron_count_ = 0;
  synapse_count_ = 0;
  ++topology_version_;
}

void Net::InitNet() { ClearNet(); }

// Ids are dense, so a new name's id equals the size of names_, and one added entry keeps the two
// aligned.
std::uint32_t Net::InternName(std::string_view cut_name) {
  const std::uint32_t id = name_index_.Intern(cut_name);
  if (id == names_.size()) names_.emplace_back();
  return id;
}

std::uint32_t Net::NameIdOf(std::string_view name) const {
  return name_index_.Find(CutNameView(name));
}

Net::Id Net::Find(std::string_view name) const {
  const std::uint32_t name_id = NameIdOf(name);
  if (name_id == kNone) return kNone;
  const std::span<const Id> ids = IdsNamed(name_id);
  return ids.empty() ? kNone : ids.front();
}

Net::Id Net::FindTargetFor(Id from, std::string_view to) const {
  const std::uint32_t name_id = NameIdOf(to);
  if (name_id == kNone) return kNone;
  const std::span<const Id> ids = IdsNamed(name_id);
  if (ids.empty()) return kNone;
  // The last one before |from|, else the first one from |from| on.
  auto at = std::lower_bound(ids.begin(), ids.end(), from);
  if (at != ids.begin()) return *(at - 1);
  return *at;
}

void Net::AddNeuron(std::string_view name, extended bias) {
  const Id id = static_cast<Id>(slots_.size());
  Slot slot{};
  slot.name_id = InternName(CutNameView(name));
  slot.function = ActivationFunction::kSigma;
  slot.alive = true;
  slot.origin_line = origin_line_;
  ids_.Push(names_[slot.name_id].ids, id);
  slots_.push_back(slot);
  biases_.push_back(bias);
  values_.push_back(0.0L);
  ++neuron_count_;
  if (order_valid_) order_.push_back(id);
  ++topology_version_;
}

void Net::PushSynapse(Id from, const Synapse& s) {
  synapses_.Push(slots_[from].out, s);
  ids_.Push(slots_[s.target].feeders, from);
  if (s.kind == SynapseKind::kProduct) second_users_[s.second].push_back(from);
  ++names_[slots_[s.target].name_id].incoming;
  ++synapse_count_;
  ++topology_version_;
}

void Net::AddSynapse(std::string_view from, std::string_view to, extended weight) {
  const Id source = Find(from);
  if (source == kNone) return;
  // The target is fixed now, by id. A neuron of the same name added later does not draw the
  // synapse to itself.
  const Id target = FindTargetFor(source, to);
  if (target == kNone) return;
  PushSynapse(source, Synapse{weight, target, kNone, SynapseKind::kPlain});
}

void Net::AddProductSynapse(std::string_view source, std::string_view second,
                            std::string_view target, extended weight) {
  // The second factor is the first neuron of its name, while the target is looked up relative to
  // the source.
  const Id second_id = Find(second);
  if (second_id == kNone) return;
  const Id source_id = Find(source);
  if (source_id == kNone) return;
  const Id target_id = FindTargetFor(source_id, target);
  if (target_id == kNone) return;
  PushSynapse(source_id,
              Synapse{weight, target_id, second_id, SynapseKind::kProduct});
}

// Does the counting for a synapse already taken out of its source's list. The feeder and user
// lists are not touched, which is why they may hold stale entries. The caller has to move
// topology_version_.
void Net::ForgetSynapse(const Synapse& s) {
  --synapse_count_;
  const std::uint32_t name_id = slots_[s.target].name_id;
  if (--names_[name_id].incoming == 0 && sweep_ != nullptr) {
    sweep_->NameFreed(name_id);
  }
}

void Net::RemoveSynapse(std::string_view from, std::string_view to, extended weight) {
  const Id source = Find(from);
  if (source == kNone) return;
  const std::string_view cut_to = CutNameView(to);
  const std::span<const Synapse> out = OutOf(source);
  for (std::size_t i = out.size(); i-- > 0;) {  // newest first
    if (NameOf(out[i].target) == cut_to && out[i].weight == weight) {
      const Synapse removed = out[i];
      synapses_.EraseAt(slots_[source].out, static_cast<std::uint32_t>(i));
      ForgetSynapse(removed);
      ++topology_version_;
      return;
    }
  }
}

template <typename Doomed>
void Net::RemoveSynapsesWhere(Id source, Doomed doomed) {
  const std::span<Synapse> out = synapses_.Edit(slots_[source].out);
  removed_.clear();
  auto keep_end = std::remove_if(out.begin(), out.end(), [&](const Synapse& s) {
    if (!doomed(s)) return false;
    removed_.push_back(s);
    return true;
  });
  synapses_.Truncate(slots_[source].out, static_cast<std::uint32_t>(keep_end - out.begin()));
  for (const Synapse& s : removed_) ForgetSynapse(s);
}

void Net::RemoveSynapsesOf(Id source, std::uint32_t target_name_id) {
  RemoveSynapsesWhere(source, [&](const Synapse& s) {
    return slots_[s.target].name_id == target_name_id;
  });
}

void Net::RemoveProductsUsing(Id source, Id second) {
  RemoveSynapsesWhere(source, [&](const Synapse& s) {
    return s.kind == SynapseKind::kProduct && s.second == second;
  });
}

void Net::RemoveSlot(Id id) {
  const std::uint32_t name_id = slots_[id].name_id;

  // Its own synapses.
  for (const Synapse& s : OutOf(id)) ForgetSynapse(s);
  synapses_.Release(slots_[id].out);

  // Every synapse into a neuron of its name, found through the feeders of
  // all neurons with that name. Only the out lists change meanwhile.
  const std::uint32_t epoch = ++mark_epoch_;
  for (Id target : IdsNamed(name_id)) {
    for (Id source : ids_.View(slots_[target].feeders)) {
      if (slots_[source].mark == epoch || !slots_[source].alive) continue;
      slots_[source].mark = epoch;
      RemoveSynapsesOf(source, name_id);
    }
  }
  for (Id target : IdsNamed(name_id)) ids_.Release(slots_[target].feeders);

  // Product synapses elsewhere that read it as their second factor.
  if (auto users = second_users_.find(id); users != second_users_.end()) {
    for (Id source : users->second) {
      if (source != id && slots_[source].alive) RemoveProductsUsing(source, id);
    }
    second_users_.erase(users);
  }

  slots_[id].alive = false;
  const std::span<const Id> ids = IdsNamed(name_id);
  ids_.EraseAt(names_[name_id].ids,
               static_cast<std::uint32_t>(std::find(ids.begin(), ids.end(), id) - ids.begin()));
  --neuron_count_;
  TopologyChanged();
}

void Net::RemoveNeuron(std::string_view name) {
  const Id id = Find(name);
  if (id != kNone) RemoveSlot(id);
}

void Net::SetFunction(std::string_view name, ActivationFunction function) {
  const Id id = Find(name);
  if (id == kNone) return;
  slots_[id].function = function;
  ++topology_version_;
}

void Net::SetBias(std::string_view name, extended bias) {
  const Id id = Find(name);
  if (id == kNone) return;
  biases_[id] = bias;
  ++topology_version_;
}

bool Net::RemoveUnusedPass() {
  const std::vector<Id> order = Order();
  if (order.size() < 2) return false;
  bool removed = false;
  for (std::size_t i = 1; i < order.size(); ++i) {
    const Id id = order[i];
    const Slot& s = slots_[id];
    if (!s.alive || biases_[id] != 0 || names_[s.name_id].incoming != 0) continue;
    const std::string name(NameOf(id));
    RemoveNeuron(name);
    removed = true;
  }
  return removed;
}

void Net::RemoveUnusedNeurons() {
  UnusedSweep sweep(*this);
  sweep.Run();
}

bool Net::NeuronExists(std::string_view name) const { return Find(name) != kNone; }

extended Net::GetValue(std::string_view name) const {
  const Id id = Find(name);
  return id == kNone ? kMissingValue : values_[id];
}

extended Net::GetBias(std::string_view name) const {
  const Id id = Find(name);
  return id == kNone ? kMissingValue : biases_[id];
}

ActivationFunction Net::GetFunction(std::string_view name) const {
  const Id id = Find(name);
  return id == kNone ? ActivationFunction::kSigma : slots_[id].function;
}

// The count belongs to the name: with two neurons named T, a synapse into either makes both
// targeted. An unknown name gives true.
bool Net::IsUntargeted(std::string_view name) const {
  const std::uint32_t name_id = NameIdOf(name);
  return name_id == kNone || names_[name_id].incoming == 0;
}

const std::vector<Net::Id>& Net::Order() const {
  // After a removal the list is rebuilt on the next read, so a run of removals pays for one scan
  // of the slots instead of one each.
  if (!order_valid_) {
    order_.clear();
    order_.reserve(neuron_count_);
    for (Id id = 0; id < slots_.size(); ++id) {
      if (slots_[id].alive) order_.push_back(id);
    }
    order_valid_ = true;
  }
  return order_;
}

NeuronEntry Net::NeuronAt(int i, int max_length) const {
  if (i < 1 || i > neuron_count_) return {"N/A", 0.0L};
  const Id id = Order()[i - 1];
  // A negative max_length would turn into a huge unsigned count and return the full name; the
  // clamp makes it an empty one.
  return {std::string(NameOf(id).substr(0, std::max(0, max_length))), values_[id]};
}

std::string_view Net::NameAt(int i) const {
  if (i < 1 || i > neuron_count_) return "N/A";
  return NameOf(Order()[i - 1]);
}

extended Net::ValueAt(int i) const {
  if (i < 1 || i > neuron_count_) return 0.0L;
  return values_[Order()[i - 1]];
}

void Net::ValuesInOrder(std::vector<extended>* values) const {
  const std::vector<Id>& order = Order();
  values->resize(order.size());
  extended* out = values->data();
  for (const Id id : order) *out++ = values_[id];
}

std::vector<SynapseView> Net::OutgoingSynapses(std::string_view name) const {
  std::vector<SynapseView> views;
  const Id id = Find(name);
  if (id == kNone) return views;
  const std::span<const Synapse> out = OutOf(id);
  views.reserve(out.size());
  for (auto it = out.rbegin(); it != out.rend(); ++it) {
    views.push_back({it->weight, std::string(NameOf(it->target)), it->kind,
                     it->kind == SynapseKind::kProduct ? std::string(NameOf(it->second))
                                                       : std::string()});
  }
  return views;
}

void Net::SetValue(std::string_view name, extended value) {
  const Id id = Find(name);
  if (id == kNone) return;
  values_[id] = value;
  // Needed just while the last changes are known; otherwise the next step is dense and reads all
  // values anyway.
  if (activity_known_) set_outside_.push_back(static_cast<std::uint32_t>(id));
  Journal(id);
}

void Net::SetSlotValue(std::uint32_t slot, extended value) {
  values_[slot] = value;
  if (activity_known_) set_outside_.push_back(slot);
  Journal(slot);
}

void Net::ResetValues() {
  std::fill(values_.begin(), values_.end(), 0.0L);
  // No list of changes describes a reset, so the next step has to be a dense one.
  activity_known_ = false;
  JournalAll();
}

void Net::SetAllValues(std::vector<extended> values) {
  values.resize(slots_.size(), 0.0L);
  values_ = std::move(values);
  activity_known_ = false;
  JournalAll();
}

void Net::NetStep() {
  const NetView view(*this);
  if (!flat_ || !flat_->IsCurrent(view)) {
    flat_ = std::make_unique<FlatNet>(view);
    chooser_.Reset(flat_->total_work());
    dense_tuner_.Reset(flat_->PartsFor(step_threading_));
    activity_known_ = false;
  }
  last_step_active_ = false;
  const bool automatic = stepper_ == StepperKind::kAuto;
  if (stepper_ != StepperKind::kDense && activity_known_ && (!automatic || chooser_.TryActive())) {
    if (TryActiveStep(automatic)) return;
  }
  DensePlan plan = dense_tuner_.plan();
  if (fixed_dense_plan_) {
    plan = {flat_->PartsFor({fixed_dense_plan_->threads, step_threading_.min_work}),
            fixed_dense_plan_->clamp};
  }
  if (plan.threads > 1 && !pool_) pool_ = std::make_unique<StepPool>();
  const double start = StepTicks();
  flat_->Step(values_, plan.threads, plan.clamp, pool_.get());
  const double ticks = StepTicks() - start;
  if (!fixed_dense_plan_) dense_tuner_.Done(ticks);
  last_dense_plan_ = plan;
  set_outside_.clear();
  last_step_work_ = {flat_->target_count(), flat_->total_work() - flat_->target_count()};
  const bool note_changes =
      stepper_ == StepperKind::kActive || (automatic && chooser_.DenseMustNoteChanges());
  if (automatic) chooser_.DenseDone(ticks);
  if (!note_changes) {
    activity_known_ = false;
    JournalDenseStep();
    return;
  }
  flat_->ChangedByLastStep(values_, changed_);
  activity_known_ = true;
  JournalChanged();
}

bool Net::TryActiveStep(bool automatic) {
  // In automatic mode the chooser limits the work an attempt may spend; with the active stepper
  // forced there is no limit.
  const std::size_t budget =
      automatic ? chooser_.ActiveBudget() : std::numeric_limits<std::size_t>::max();
  flat_->PrepareActive();  // once per flat form, and not part of a step's time
  const double start = automatic ? StepTicks() : 0;
  if (!flat_->StepActive(values_, changed_, set_outside_, budget)) {
    if (automatic) chooser_.ActiveFailed();
    return false;
  }
  // Cleared on success alone: after a failed attempt the dense step clears it once it has run.
  set_outside_.clear();
  last_step_active_ = true;
  last_step_work_ = {flat_->active_targets(), flat_->active_terms()};
  if (automatic) {
    chooser_.ActiveDone(StepTicks() - start);
  }
  JournalChanged();
  return true;
}

const std::vector<std::uint32_t>* Net::LastStepRecomputed() const {
  return last_step_active_ && flat_ ? &flat_->active_slots() : nullptr;
}

void Net::set_step_threading(const StepThreading& threading) {
  step_threading_ = {std::max(1, threading.threads), threading.min_work};
  if (flat_) dense_tuner_.Reset(flat_->PartsFor(step_threading_));
}

// The dense step keeps no account of what it changed; for a journal that
// is on, the changes are found by comparing the values before and after,
// so that its readers look at what changed rather than at every neuron.
void Net::JournalDenseStep() {
  if (!journal_on_ || journal_all_) return JournalAll();
  flat_->ChangedByLastStep(values_, dense_changes_);
  journal_.insert(journal_.end(), dense_changes_.begin(), dense_changes_.end());
  if (journal_.size() > slots_.size()) JournalAll();
}

void Net::set_change_journal(bool on) {
  journal_on_ = on;
  journal_.clear();
  journal_all_ = true;
}

void Net::set_fixed_dense_plan(std::optional<DensePlan> plan) { fixed_dense_plan_ = plan; }

bool Net::TakeChanges(std::vector<int>* positions) {
  positions->clear();
  const bool all = journal_all_ || journal_version_ != topology_version_;
  if (journal_version_ != topology_version_ || position_of_.size() != slots_.size()) {
    position_of_.assign(slots_.size(), 0);
    int position = 0;
    for (const Id id : Order()) position_of_[id] = ++position;
    journal_version_ = topology_version_;
  }
  if (!all) {
    for (const Id id : journal_) {
      if (id < position_of_.size() && position_of_[id] != 0) positions->push_back(position_of_[id]);
    }
    // A dense step journals its changes in slot order, which is list order.
    if (!std::is_sorted(positions->begin(), positions->end())) {
      std::sort(positions->begin(), positions->end());
    }
    positions->erase(std::unique(positions->begin(), positions->end()), positions->end());
  }
  journal_.clear();
  journal_all_ = false;
  return !all;
}

int Net::OriginLineOf(std::string_view name) const {
  const Id id = Find(name);
  return id == kNone ? 0 : slots_[id].origin_line;
}

}  // namespace veldor
