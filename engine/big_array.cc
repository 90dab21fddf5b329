/*
 * Serves requests below 8 MiB from operator new and larger ones as blocks aligned to 2 MiB.
 */
#include "engine/big_array.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace veldor {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

void* AllocateBig(std::size_t bytes) {
  if (bytes < 4 * kHugePage) return ::operator new(bytes);
  // aligned_alloc expects a multiple of the alignment: 9 MiB becomes 10 MiB.
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (p == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(p, rounded, MADV_HUGEPAGE);  // only advice: failing is harmless
#endif
  return p;
}

void FreeBig(void* p, std::size_t bytes) {
  // The size alone picks the release routine, so it must equal the size passed to AllocateBig.
  if (bytes < 4 * kHugePage) {
    ::operator delete(p);
  } else {
    std::free(p);
  }
}

}  // namespace veldor
