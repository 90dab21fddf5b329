#include "engine/name_index.h"

#include <algorithm>
#include <cstring>

namespace veldor {
namespace {

// A hash of a name of at most 24 bytes, a word at a time.
std::uint64_t HashName(std::string_view s) {
  // The length goes into the seed because short words are padded with zeros: "A" and "A" followed
  // by a zero byte would otherwise hash alike.
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  for (std::size_t i = 0; i < s.size(); i += 8) {
    std::uint64_t word = 0;
    // The last piece may be short: a 10-byte name is read as 8 bytes and then 2, the rest of the
    // word staying zero.
    std::memcpy(&word, s.data() + i, std::min<std::size_t>(8, s.size() - i));
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 29);
}

std::uint32_t TagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

// The mask works as a remainder only when size is a power of two. With 4096 entries it takes bits
// 20 to 31, just below those of the tag.
std::size_t RecentIndexOf(std::uint64_t hash, std::size_t size) {
  return (hash >> 20) & (size - 1);
}

// Gives a bit number across the whole filter; bit 130, for instance, is bit 2 of word 2. The
// number of words must be a power of two.
std::size_t FilterBitOf(std::uint64_t hash, std::size_t words) {
  return static_cast<std::size_t>((hash * 0xD6E8FEB86659FD93ull) >> 20) & (words * 64 - 1);
}

template <typename Table, typename Slot>
void InsertInto(Table& table, std::uint64_t hash, Slot slot) {
  // Linear probing with no check for a repeat or a full table: the caller must know that the name
  // is absent and that a slot is free, or the loop would not end.
  const std::size_t mask = table.size() - 1;
  std::size_t i = hash & mask;
  while (table[i].id_plus_one != 0) i = (i + 1) & mask;
  table[i] = slot;
}

template <typename Filter>
void SetFilterBit(Filter& filter, std::uint64_t hash) {
  const std::size_t bit = FilterBitOf(hash, filter.size());
  filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

}  // namespace

bool NameIndex::Is(std::uint32_t id, std::string_view cut_name) const {
  const NameText& t = texts_[id];
  return t.length == cut_name.size() &&
         std::memcmp(t.text, cut_name.data(), cut_name.size()) == 0;
}

std::uint32_t NameIndex::Probe(const BigArray<Slot>& table, std::uint64_t hash,
                               std::string_view cut_name) const {
  if (table.empty()) return kNone;
  const std::size_t mask = table.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    // Names are never taken out one by one, so probe chains have no gaps and an empty slot proves
    // the name absent.
    if (table[i].id_plus_one == 0) return kNone;
    if (table[i].tag == TagOf(hash) && Is(table[i].id_plus_one - 1, cut_name)) {
      return table[i].id_plus_one - 1;
    }
  }
}

// False is certain; true may come from another name that shares the bit.
bool NameIndex::MayHave(std::uint64_t hash) const {
  if (filter_.empty()) return false;
  const std::size_t bit = FilterBitOf(hash, filter_.size());
  return (filter_[bit / 64] >> (bit % 64)) & 1;
}

std::uint32_t NameIndex::Find(std::string_view cut_name) const {
  return FindHashed(cut_name, HashName(cut_name), false);
}

std::uint32_t NameIndex::FindHashed(std::string_view cut_name, std::uint64_t hash,
                                    bool consult_filter) const {
  // The cache is made on first use and again after Clear. Intern relies on this when it writes to
  // recent_ after the lookup.
  if (recent_.empty()) recent_.resize(kRecentNames);
  Slot& recent = recent_[RecentIndexOf(hash, recent_.size())];
  if (recent.id_plus_one != 0 && recent.tag == TagOf(hash) &&
      Is(recent.id_plus_one - 1, cut_name)) {
    return recent.id_plus_one - 1;
  }
  if (consult_filter && !MayHave(hash)) return kNone;
  std::uint32_t id = Probe(fresh_table_, hash, cut_name);
  if (id == kNone) id = Probe(table_, hash, cut_name);
  if (id != kNone) recent = {TagOf(hash), id + 1};
  return id;
}

// Rebuilds the table and the filter for all names, twice as large: a net
// of 10^7 names holds its table in 13 to 27 bytes a name.
void NameIndex::Grow() {
  std::size_t size = std::max<std::size_t>(1024, table_.size() * 2);
  while (TooFull(texts_.size() + 1, size)) size *= 2;
  BigArray<Slot> table(size);
  BigArray<std::uint64_t> filter(size / 16);  // four bits per slot
  // Inserted by region of the table (a counting sort on the top index
  // bits), so that the inserts sweep it instead of missing at random.
  // A small table has fewer index bits than regions: one region per slot.
  constexpr int kMaxRegionBits = 12;
  int size_bits = 0;
  while ((std::size_t{1} << size_bits) < size) ++size_bits;
  const int region_bits = std::min(kMaxRegionBits, size_bits);
  const int shift = size_bits - region_bits;
  std::vector<std::uint32_t> start((std::size_t{1} << region_bits) + 1, 0);
  std::vector<std::uint64_t> hashes(texts_.size());
  for (std::uint32_t id = 0; id < texts_.size(); ++id) {
    hashes[id] = HashName(Text(id));
    ++start[((hashes[id] & (size - 1)) >> shift) + 1];
  }
  for (std::size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
  std::vector<std::uint32_t> by_region(texts_.size());
  for (std::uint32_t id = 0; id < texts_.size(); ++id) {
    by_region[start[(hashes[id] & (size - 1)) >> shift]++] = id;
  }
  for (std::uint32_t id : by_region) {
    InsertInto(table, hashes[id], Slot{TagOf(hashes[id]), id + 1});
    SetFilterBit(filter, hashes[id]);
  }
  table_.swap(table);
  filter_.swap(filter);
  fresh_table_.assign(kFreshNames * 4, Slot{});
  fresh_names_.clear();
}

// Moves the latest names into the big table in index order, so that the
// inserts sweep it once instead of missing the caches one by one.
void NameIndex::MergeFresh() {
  const std::size_t mask = table_.size() - 1;
  std::sort(fresh_names_.begin(), fresh_names_.end(),
            [mask](const auto& a, const auto& b) { return (a.first & mask) < (b.first & mask); });
  for (const auto& [hash, id] : fresh_names_) {
    InsertInto(table_, hash, Slot{TagOf(hash), id + 1});
  }
  fresh_table_.assign(kFreshNames * 4, Slot{});
  fresh_names_.clear();
}

std::uint32_t NameIndex::Intern(std::string_view cut_name) {
  const std::uint64_t hash = HashName(cut_name);
  const std::uint32_t known = FindHashed(cut_name, hash, true);
  if (known != kNone) return known;
  const auto id = static_cast<std::uint32_t>(texts_.size());
  NameText& text = texts_.emplace_back();
  std::memcpy(text.text, cut_name.data(), cut_name.size());
  text.length = static_cast<std::uint8_t>(cut_name.size());
  if (TooFull(texts_.size(), table_.size())) {
    Grow();  // takes the new name in as well
  } else {
    if (fresh_names_.size() == kFreshNames) MergeFresh();
    InsertInto(fresh_table_, hash, Slot{TagOf(hash), id + 1});
    fresh_names_.emplace_back(hash, id);
    SetFilterBit(filter_, hash);
  }
  recent_[RecentIndexOf(hash, recent_.size())] = {TagOf(hash), id + 1};
  return id;
}

void NameIndex::Clear() {
  texts_.clear();
  table_.clear();
  filter_.clear();
  fresh_table_.clear();
  fresh_names_.clear();
  recent_.clear();
}

}  // namespace veldor
