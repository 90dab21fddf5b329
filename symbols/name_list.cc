/*
 * Keeps a linked list of cut names in step with a hash index of list positions. Each insertion and
 * removal must change both, because Contains asks only the index.
 */
#include "symbols/name_list.h"

#include <utility>

#include "engine/neuron_name.h"

namespace veldor {

void NameList::InsertFront(std::string_view name) {
  names_.push_front(CutName(name));
  // List iterators stay valid while other elements come and go, so they can be stored.
  index_[names_.front()].push_back(names_.begin());
}

std::optional<std::string> NameList::RemoveFirst() {
  if (names_.empty()) return std::nullopt;
  std::string first = std::move(names_.front());
  // The first element is the newest copy of its name: the back of its entry.
  Unindex(first);
  // The index entry goes first, while its position still refers to a live element.
  names_.pop_front();
  return first;
}

bool NameList::Remove(std::string_view name) {
  auto entry = index_.find(CutName(name));
  if (entry == index_.end()) return false;
  names_.erase(entry->second.back());
  entry->second.pop_back();
  // An emptied entry must go, since Contains counts keys, not positions.
  if (entry->second.empty()) index_.erase(entry);
  return true;
}

bool NameList::Contains(std::string_view name) const {
  return index_.count(CutName(name)) != 0;
}

std::vector<std::string> NameList::Names() const {
  return std::vector<std::string>(names_.begin(), names_.end());
}

void NameList::Clear() {
  names_.clear();
  index_.clear();
}

// Drops the newest position of a name, so it fits only the removal of the first element. The name
// must be in the index, as the lookup is not checked.
void NameList::Unindex(const std::string& name) {
  auto entry = index_.find(name);
  entry->second.pop_back();
  if (entry->second.empty()) index_.erase(entry);
}

}  // namespace veldor
