// Storage for the large arrays of a net. Past a few megabytes they are
// asked for in huge pages where the system offers them: a big net otherwise
// spends much of its building time in page faults and its lookups in TLB
// misses.
//
// BigArray is a std::vector on such storage. GrowArray holds records that
// can be copied as bytes and grows in place: its storage is a private
// mapping that grows by remapping, so growing never copies the records,
// never holds the old and the new storage at once, and capacity not yet
// written takes no memory. The arrays a compile fills one record at a
// time use it.
#ifndef VELDOR_ENGINE_BIG_ARRAY_H_
#define VELDOR_ENGINE_BIG_ARRAY_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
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

// Mapped storage of |bytes| (a multiple of the page size), zero-filled.
// GrowMapped moves or extends it to |new_bytes|, keeping its contents.
void* MapStorage(std::size_t bytes);
void* GrowMapped(void* p, std::size_t old_bytes, std::size_t new_bytes);
void UnmapStorage(void* p, std::size_t bytes);
// Drops the whole pages within [p, p + bytes) of mapped storage; they read
// as zero afterwards.
void DropPages(void* p, std::size_t bytes);
// The storage size for at least |bytes|: whole pages, doubling past that.
std::size_t MappedSizeFor(std::size_t bytes, std::size_t current);

template <typename T>
class GrowArray {
  static_assert(std::is_trivially_copyable_v<T>, "GrowArray moves records as bytes");

 public:
  GrowArray() = default;
  ~GrowArray() { Release(); }
  GrowArray(const GrowArray&) = delete;
  GrowArray& operator=(const GrowArray&) = delete;
  GrowArray(GrowArray&& other) noexcept { swap(other); }
  GrowArray& operator=(GrowArray&& other) noexcept {
    if (this != &other) {
      Release();
      swap(other);
    }
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& back() { return data_[size_ - 1]; }

  void push_back(const T& value) {
    if (size_ == capacity_) Reserve(size_ + 1);
    data_[size_++] = value;
    if (size_ > written_) written_ = size_;
  }
  T& emplace_back() {
    push_back(T{});
    return back();
  }
  // New records are value-initialised.
  void resize(std::size_t n) {
    if (n > capacity_) Reserve(n);
    for (std::size_t i = size_; i < n; ++i) data_[i] = T{};
    size_ = n;
    written_ = std::max(written_, size_);
  }
  void assign(std::size_t n, const T& value) {
    size_ = 0;
    if (n > capacity_) Reserve(n);
    for (std::size_t i = 0; i < n; ++i) data_[i] = value;
    size_ = n;
    written_ = std::max(written_, size_);
  }
  // Adds |n| records of zero bytes. Storage past all the records there
  // ever were is zero as mapped, so only records below that are written.
  void GrowZeroed(std::size_t n) {
    if (size_ + n > capacity_) Reserve(size_ + n);
    if (size_ < written_) {
      const std::size_t end = std::min(size_ + n, written_);
      std::memset(static_cast<void*>(data_ + size_), 0, (end - size_) * sizeof(T));
    }
    size_ += n;
    written_ = std::max(written_, size_);
  }
  // Hands the memory of records [begin, begin + n) back to the system,
  // in whole pages: the records there read as zero afterwards.
  void DropRecords(std::size_t begin, std::size_t n) {
    DropPages(data_ + begin, n * sizeof(T));
  }

  // Keeps the storage for what comes next, as a vector does: a net
  // compiled again fills the same memory.
  void clear() { size_ = 0; }
  void swap(GrowArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(written_, other.written_);
  }

 private:
  void Release() {
    if (data_ != nullptr) UnmapStorage(data_, capacity_ * sizeof(T));
    data_ = nullptr;
    size_ = capacity_ = written_ = 0;
  }

  void Reserve(std::size_t n) {
    const std::size_t old_bytes = capacity_ * sizeof(T);
    const std::size_t bytes = MappedSizeFor(n * sizeof(T), old_bytes);
    void* p = data_ == nullptr ? MapStorage(bytes) : GrowMapped(data_, old_bytes, bytes);
    data_ = static_cast<T*>(p);
    capacity_ = bytes / sizeof(T);
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t written_ = 0;  // records past this were never written
};

}  // namespace veldor

#endif  // VELDOR_ENGINE_BIG_ARRAY_H_
