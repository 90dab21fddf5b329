// NameIndex: the distinct names of a net, each with a dense id (0, 1, ... in
// order of first appearance), and the lookup from a name to its id.
//
// A net of a million neurons looks names up several million times while it
// is built, mostly names made a moment ago and a few hubs again and again.
// A big hash table misses the caches on every probe, so three small
// structures stand in front of it: a direct-mapped cache of recent finds, a
// bit filter that tells most new names apart without a probe, and a small
// table of the latest names, merged into the big one in index order when it
// fills up.
#ifndef VELDOR_ENGINE_NAME_INDEX_H_
#define VELDOR_ENGINE_NAME_INDEX_H_

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/big_array.h"
#include "engine/neuron_name.h"

namespace veldor {

class NameIndex {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // The id of |cut_name| (at most 24 characters), or kNone.
  std::uint32_t Find(std::string_view cut_name) const;

  // The id of |cut_name|, given the next free id when it is new.
  std::uint32_t Intern(std::string_view cut_name);

  std::string_view Text(std::uint32_t id) const {
    return {texts_[id].text, texts_[id].length};
  }
  std::size_t size() const { return texts_.size(); }

  // Forgets every name; ids start again from 0.
  void Clear();

 private:
  struct NameText {
    char text[kMaxNameLength];
    std::uint8_t length;
  };
  struct Slot {
    std::uint32_t tag = 0;          // upper half of the name's hash
    std::uint32_t id_plus_one = 0;  // 0: empty
  };
  static constexpr std::size_t kRecentNames = 4096;
  static constexpr std::size_t kFreshNames = 16384;

  // |consult_filter|: worth it only where the name is probably new (its
  // bit is a cache miss of its own).
  std::uint32_t FindHashed(std::string_view cut_name, std::uint64_t hash,
                           bool consult_filter) const;
  bool Is(std::uint32_t id, std::string_view cut_name) const;
  std::uint32_t Probe(const BigArray<Slot>& table, std::uint64_t hash,
                      std::string_view cut_name) const;
  bool MayHave(std::uint64_t hash) const;
  static bool TooFull(std::size_t names, std::size_t table_size) {
    return names * 10 > table_size * 7;
  }
  void Grow();
  void MergeFresh();

  GrowArray<NameText> texts_;
  BigArray<Slot> table_;                // open addressing, at most 70% full
  BigArray<std::uint64_t> filter_;      // a bit per hash value
  BigArray<Slot> fresh_table_;          // latest names, not yet in table_
  std::vector<std::pair<std::uint64_t, std::uint32_t>> fresh_names_;  // hash, id
  mutable std::vector<Slot> recent_;    // cache of recent finds
};

}  // namespace veldor

#endif  // VELDOR_ENGINE_NAME_INDEX_H_
