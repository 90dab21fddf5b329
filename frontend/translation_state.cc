#include "frontend/translation_state.h"

#include <algorithm>

#include "engine/neuron_name.h"
#include "naming/block_prefix.h"
#include "naming/roles.h"

namespace veldor {

void TranslationState::Start(const std::string& root) {
  EmptyStacks();
  array_size_ = 1;
  computed_reads_.clear();
  arrays_read_.clear();
  PushParent(root, BlockKind::kRoot);
  resets_.Push(root);
  scopes_.Reset();
  scopes_.AddChild(root, NameTree::kRootName);
  symbols_.Clear();
  activator_ = In(root);
  current_block_.clear();
}

void TranslationState::NoteArraysRead(const std::string& block,
                                      const std::vector<std::string>& arrays) {
  if (arrays.empty()) return;
  std::vector<std::string>& noted = arrays_read_[block];
  for (const std::string& array : arrays) {
    if (std::find(noted.begin(), noted.end(), array) == noted.end()) noted.push_back(array);
  }
}

void TranslationState::CarryArraysRead(const std::string& block,
                                       std::initializer_list<std::string> operands) {
  for (const std::string& operand : operands) {
    const auto found = arrays_read_.find(operand);
    if (found != arrays_read_.end()) NoteArraysRead(block, std::vector<std::string>(found->second));
  }
}

bool TranslationState::ReadACommonArray(const std::string& first, const std::string& second) const {
  const auto a = arrays_read_.find(first);
  const auto b = arrays_read_.find(second);
  if (a == arrays_read_.end() || b == arrays_read_.end()) return false;
  for (const std::string& array : a->second) {
    if (std::find(b->second.begin(), b->second.end(), array) != b->second.end()) return true;
  }
  return false;
}

bool TranslationState::ReadsArray(const std::string& block, const std::string& array) const {
  const auto found = arrays_read_.find(block);
  return found != arrays_read_.end() &&
         std::find(found->second.begin(), found->second.end(), array) != found->second.end();
}

void TranslationState::Finish() {
  scopes_.Done();
  symbols_.Clear();
  EmptyStacks();
}

void TranslationState::EmptyStacks() {
  parents_.clear();
  resets_.Clear();
  compounds_.clear();
  saved_activators_.Clear();
  conditions_.clear();
  listed_names_.Clear();
  loops_.Clear();
  handlers_.Clear();
  removals_.Clear();
  pending_exceptions_.Clear();
  pending_outside_handlers_.clear();
}

Site TranslationState::CurrentSite() const {
  Site site;
  if (!parents_.empty()) {
    site.parent = parents_.back().prefix;
    site.parent_kind = parents_.back().kind;
  }
  site.reset = resets_.Top();
  site.activator = activator_;
  return site;
}

void TranslationState::Keep(const Placed& placed) {
  current_block_ = CutName(placed.block);
  activator_ = CutName(placed.activator);
}

void TranslationState::EnterCompound(const Site& site, const Placed& opened,
                                     BlockKind kind) {
  // Keep comes first because the entry pushed on compounds_ reads the current_block_ it sets. The
  // saved site is the one outside the block, which the block's close needs.
  Keep(opened);
  scopes_.AddChild(opened.block, site.reset);
  compounds_.push_back({site, current_block_});
  resets_.Push(opened.block);
  PushParent(opened.block, kind);
}

TranslationState::Compound TranslationState::LeaveCompound() {
  // With no compound open, the result and the current block are both empty.
  Compound compound;
  if (!compounds_.empty()) {
    compound = compounds_.back();
    compounds_.pop_back();
  }
  resets_.Pop();
  PopParent();
  current_block_ = compound.block;
  return compound;
}

void TranslationState::Detach(std::string_view word) {
  saved_activators_.Push(activator_);
  const std::string dummy = DetachedName(word);
  activator_ = dummy;
  PushParent(dummy, BlockKind::kDetached);
}

void TranslationState::Reattach() {
  PopParent();
  activator_ = saved_activators_.Top();
  saved_activators_.Pop();
}

ValueType TranslationState::TakeConditionType() {
  if (conditions_.empty()) return ValueType::kOther;
  const ValueType type = conditions_.back();
  conditions_.pop_back();
  return type;
}

std::vector<std::string> TranslationState::TakeListedNames() {
  std::vector<std::string> names;
  while (!listed_names_.IsEmpty()) {
    names.push_back(listed_names_.Top());
    listed_names_.Pop();
  }
  return names;
}

void TranslationState::SetArrayType(std::int64_t size, ValueType element_type) {
  array_size_ = size;
  array_element_type_ = element_type;
}

std::vector<std::string> TranslationState::Removals() const {
  std::vector<std::string> names;
  // Reads the queue from the top without popping it, so asking twice gives the same names.
  for (std::size_t depth = 0; depth < removals_.Count(); ++depth) {
    names.push_back(removals_.Nth(depth));
  }
  return names;
}

void TranslationState::PushParent(std::string_view prefix, BlockKind kind) {
  parents_.push_back({CutName(prefix), kind});
}

void TranslationState::PopParent() {
  if (!parents_.empty()) parents_.pop_back();
}

void TranslationState::EnterHandler(const std::string& exception) {
  handlers_.Push(exception);
  pending_outside_handlers_.push_back(std::move(pending_exceptions_));
  // A moved-from list need not be empty, so a fresh one is assigned.
  pending_exceptions_ = NameList();
}

// The names still pending inside the handler were raised after the ones
// outside it, so they go in front, oldest of them last.
void TranslationState::LeaveHandler() {
  handlers_.Pop();
  if (pending_outside_handlers_.empty()) return;
  NameList raised_inside = std::move(pending_exceptions_);
  pending_exceptions_ = std::move(pending_outside_handlers_.back());
  pending_outside_handlers_.pop_back();
  const std::vector<std::string> names = raised_inside.Names();
  // Inserting from the back keeps the order. With c, b raised inside and a pending outside, b goes
  // in front of a, then c in front of b, giving c, b, a. A name already pending keeps its outer
  // place and is not doubled.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!pending_exceptions_.Contains(*it)) pending_exceptions_.InsertFront(*it);
  }
}

void TranslationState::EnterFunction(const std::string& function) {
  // The scope is added before the push below, while the top is still the enclosing scope; after
  // it, the function would become its own parent.
  scopes_.AddChild(function, resets_.Top());
  QueueRemoval(function);
  resets_.Push(function);
  Detach("Function");
}

std::string TranslationState::LeaveFunction() {
  Reattach();
  // The top is the function only if every compound block of the body has been left by now.
  const std::string function = resets_.Top();
  resets_.Pop();
  return function;
}

}  // namespace veldor
