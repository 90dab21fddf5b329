// NameList: a list of names, each cut to 24 characters, that grows at the
// front. The translator keeps the pending exceptions in it: names raised and
// not yet handled, taken out most recently added first.
//
// Two names are equal when their first 24 characters are. Duplicates are
// allowed (callers that want a set test Contains before inserting).
// Contains and Remove are O(1) on average: a hash index sits beside the list.
#ifndef VELDOR_SYMBOLS_NAME_LIST_H_
#define VELDOR_SYMBOLS_NAME_LIST_H_

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace veldor {

class NameList {
 public:
  NameList() = default;
  // The index holds positions in the list, so copies would point into the
  // original; moving keeps them valid.
  NameList(const NameList&) = delete;
  NameList& operator=(const NameList&) = delete;
  NameList(NameList&&) = default;
  NameList& operator=(NameList&&) = default;

  // Puts a copy of |name|, cut to 24 characters, before the first element.
  void InsertFront(std::string_view name);

  // Takes out the first element and returns it; returns nullopt and changes
  // nothing when the list is empty.
  std::optional<std::string> RemoveFirst();

  // Takes out the first element equal to |name|. Returns false and changes
  // nothing when there is none.
  bool Remove(std::string_view name);

  // True when an element equals |name|.
  bool Contains(std::string_view name) const;

  bool IsEmpty() const { return names_.empty(); }
  std::size_t Count() const { return names_.size(); }

  // The elements from first to last.
  std::vector<std::string> Names() const;

  // Removes every element.
  void Clear();

 private:
  using Position = std::list<std::string>::iterator;

  void Unindex(const std::string& name);

  std::list<std::string> names_;
  // For each name, where its copies stand, oldest first. Insertion happens
  // only at the front, so the newest copy is the first one in the list.
  std::unordered_map<std::string, std::vector<Position>> index_;
};

}  // namespace veldor

#endif  // VELDOR_SYMBOLS_NAME_LIST_H_
