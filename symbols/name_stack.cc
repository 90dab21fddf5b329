/*
 * Keeps cut names in a vector whose back is the top, so pushes and pops move no other element.
 */
#include "symbols/name_stack.h"

#include "engine/neuron_name.h"

namespace veldor {

void NameStack::Push(std::string_view name) { names_.push_back(CutName(name)); }

void NameStack::Pop() {
  if (!names_.empty()) names_.pop_back();
}

std::string NameStack::Top() const {
  return names_.empty() ? std::string() : names_.back();
}

std::string NameStack::Nth(std::size_t depth) const {
  if (names_.empty()) return std::string(kNotAvailable);
  if (depth >= names_.size()) return names_.front();
  // With three names, depth 1 reads index 1; the check above keeps the unsigned subtraction from
  // wrapping.
  return names_[names_.size() - 1 - depth];
}

}  // namespace veldor
