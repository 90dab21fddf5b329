#include "engine/big_array.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace veldor {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;

void AdviseHuge(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (bytes >= 4 * kHugePage) madvise(p, bytes, MADV_HUGEPAGE);  // only advice
#else
  (void)p;
  (void)bytes;
#endif
}
}  // namespace

void* AllocateBig(std::size_t bytes) {
  if (bytes < 4 * kHugePage) return ::operator new(bytes);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (p == nullptr) throw std::bad_alloc();
  AdviseHuge(p, rounded);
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

std::size_t MappedSizeFor(std::size_t bytes, std::size_t current) {
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::size_t size = std::max({bytes, current * 2, std::size_t{16} * page});
  // Big mappings in whole huge pages, so that all of them can be huge.
  const std::size_t unit = size >= 4 * kHugePage ? kHugePage : page;
  return (size + unit - 1) / unit * unit;
}

void* MapStorage(std::size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  AdviseHuge(p, bytes);
  return p;
}

void* GrowMapped(void* p, std::size_t old_bytes, std::size_t new_bytes) {
  void* q = mremap(p, old_bytes, new_bytes, MREMAP_MAYMOVE);
  if (q == MAP_FAILED) throw std::bad_alloc();
  AdviseHuge(q, new_bytes);
  return q;
}

void UnmapStorage(void* p, std::size_t bytes) { munmap(p, bytes); }

void DropPages(void* p, std::size_t bytes) {
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t last = (start + bytes) / page * page;
  if (last > first) {
    madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);  // only advice
  }
}

}  // namespace veldor
