// Storage for the large arrays of a net. Past a few megabytes they are
// asked for in huge pages where the system offers them: a big net otherwise
// spends much of its building time in page faults and its lookups in TLB
// misses.
#ifndef VELDOR_ENGINE_BIG_ARRAY_H_
#define VELDOR_ENGINE_BIG_ARRAY_H_

#include <cstddef>
#include <vector>

namespace veldor {

void* AllocateBig(std::size_t bytes);
void FreeBig(void* p, std::size_t bytes);

template <typename T>
struct BigArrayAllocator {
  using value_type = T;
  BigArrayAllocator() = default;
  template <typename U>
  BigArrayAllocator(const BigArrayAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateBig(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { FreeBig(p, n * sizeof(T)); }
  friend bool operator==(const BigArrayAllocator&, const BigArrayAllocator&) { return true; }
};

template <typename T>
using BigArray = std::vector<T, BigArrayAllocator<T>>;

}  // namespace veldor

#endif  // VELDOR_ENGINE_BIG_ARRAY_H_
