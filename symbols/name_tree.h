// NameTree: an ordered tree of names under a root called "ROOT". The
// translator keeps its scope tree in one: the root block under "ROOT", and
// each SEQ, PAR, CHOOSE, LOCK block and function under the scope that
// encloses it.
//
// Node names hold up to 255 characters (longer ones are cut) and are
// compared exactly, letter case included. Names need not be unique; every
// operation that names a node means the first node with that name in
// depth-first pre-order (a node before its children, children in the order
// they were added). Finding that node is O(1) on average: a hash index maps
// each name to its nodes, earliest first.
#ifndef VELDOR_SYMBOLS_NAME_TREE_H_
#define VELDOR_SYMBOLS_NAME_TREE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace veldor {

class NameTree {
 public:
  // The name of the root node.
  static constexpr std::string_view kRootName = "ROOT";
  // What ParentName gives when the named node has no parent.
  static constexpr std::string_view kNoParent = "NO_P";

  // A tree of the root alone; Count() is 1.
  NameTree();
  ~NameTree();
  NameTree(const NameTree&) = delete;
  NameTree& operator=(const NameTree&) = delete;
  NameTree(NameTree&&) noexcept;
  NameTree& operator=(NameTree&&) noexcept;

  // Back to a tree of the root alone, as after construction.
  void Reset();

  // Removes every node, the root included; Count() is 0. Afterwards nothing
  // is found and AddChild does nothing until Reset.
  void Done();

  // Appends a node called |child| as the last child of the node called
  // |parent|. Returns false, and changes nothing, when no node is called
  // |parent|.
  bool AddChild(std::string_view child, std::string_view parent);

  // True when a node is called |name|.
  bool Contains(std::string_view name) const;

  // Returns the name of the parent of the node called |name|. Returns
  // "NO_P" when no node is called |name| and also for the root, which has no
  // parent.
  std::string ParentName(std::string_view name) const;

  // Returns the names of the children of the node called |name|, in the
  // order they were added; empty when no node is called |name|.
  std::vector<std::string> ChildNames(std::string_view name) const;

  // Removes every descendant of the node called |name|; the node itself
  // stays. Returns the number of nodes removed (0 when no node is called
  // |name|).
  std::size_t RemoveSubtree(std::string_view name);

  // The number of nodes, the root included.
  std::size_t Count() const { return count_; }

 private:
  struct Node;

  const Node* Find(std::string_view name) const;
  Node* Find(std::string_view name);
  void Index(Node* node);
  void Unindex(Node* node);
  std::size_t RemoveChildren(Node* node);

  std::unique_ptr<Node> root_;
  std::size_t count_ = 0;
  // For each name, its nodes in pre-order, earliest first.
  std::unordered_map<std::string, std::vector<Node*>> index_;
};

}  // namespace veldor

#endif  // VELDOR_SYMBOLS_NAME_TREE_H_
