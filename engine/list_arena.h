// ListArena: many short lists of records in one flat array, for the
// synapses of a net and the lists of slots beside them. A list is a
// ListRef (where its block starts and how long it is) and costs no heap
// node of its own. Its block holds the next power of two at or above its
// length; a list that outgrows its block moves to one twice as large, and
// freed blocks are kept by size for the next list that needs one, so the
// array holds little more than the lists.
//
// Records keep their order through every operation. A view is valid until
// the next change of any list of the arena.
#ifndef VELDOR_ENGINE_LIST_ARENA_H_
#define VELDOR_ENGINE_LIST_ARENA_H_

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/big_array.h"

namespace veldor {

struct ListRef {
  std::uint32_t begin = 0;
  std::uint32_t size = 0;  // 0: no block
};

template <typename T>
class ListArena {
 public:
  std::span<const T> View(ListRef list) const { return {items_.data() + list.begin, list.size}; }
  std::span<T> Edit(ListRef list) { return {items_.data() + list.begin, list.size}; }

  void Push(ListRef& list, const T& value) {
    if (list.size == CapacityOf(list.size)) Move(list, list.size + 1);
    items_[list.begin + list.size++] = value;
  }

  // Keeps the first |size| records (at most the list's length).
  void Truncate(ListRef& list, std::uint32_t size) {
    if (size == list.size) return;
    if (size == 0) {
      Release(list);
    } else if (CapacityOf(size) < CapacityOf(list.size)) {
      Move(list, size);
    } else {
      list.size = size;
    }
  }

  // Removes the record at |index|; those after it move up one place.
  void EraseAt(ListRef& list, std::uint32_t index) {
    T* at = items_.data() + list.begin + index;
    std::memmove(static_cast<void*>(at), at + 1, (list.size - index - 1) * sizeof(T));
    Truncate(list, list.size - 1);
  }

  // Empties the list and keeps its block for others.
  void Release(ListRef& list) {
    if (list.size != 0) FreeBlock(list);
    list = {};
  }

  // Forgets every list.
  void Clear() {
    items_.clear();
    for (auto& blocks : free_) blocks = {};
  }

 private:
  static std::uint32_t ClassOf(std::uint32_t size) {
    return static_cast<std::uint32_t>(std::bit_width(size - 1));
  }
  static std::uint32_t CapacityOf(std::uint32_t size) {
    return size == 0 ? 0 : std::bit_ceil(size);
  }

  // Keeps the block of |list| for reuse. A big block (a hub's list that
  // grew on) is seldom asked for again: its memory goes back meanwhile.
  void FreeBlock(const ListRef& list) {
    const std::uint32_t cls = ClassOf(list.size);
    if (cls >= kBigClass) items_.DropRecords(list.begin, std::size_t{1} << cls);
    free_[cls].push_back(list.begin);
  }

  // Gives |list| a block for |size| records, copies as many of its records
  // as fit there and frees its old block.
  void Move(ListRef& list, std::uint32_t size) {
    const std::uint32_t cls = ClassOf(size);
    std::uint32_t begin;
    if (!free_[cls].empty()) {
      begin = free_[cls].back();
      free_[cls].pop_back();
    } else {
      begin = static_cast<std::uint32_t>(items_.size());
      items_.GrowZeroed(std::size_t{1} << cls);
    }
    const std::uint32_t kept = std::min(list.size, size);
    std::memcpy(static_cast<void*>(items_.data() + begin), items_.data() + list.begin,
                kept * sizeof(T));
    if (list.size != 0) FreeBlock(list);
    list = {begin, kept};
  }

  static constexpr std::uint32_t kBigClass = 14;

  GrowArray<T> items_;
  std::array<std::vector<std::uint32_t>, 33> free_;  // free blocks by class
};

}  // namespace veldor

#endif  // VELDOR_ENGINE_LIST_ARENA_H_
