/*
 * Stores an ordered tree of names whose nodes are owned by their parents, with a hash index of raw
 * pointers for lookup by name. Find takes the first pointer in a name's entry, so Index must keep
 * each entry sorted in pre-order by comparing node paths. Whatever creates or frees a node must
 * update the index and count_ along with the tree.
 */
#include "symbols/name_tree.h"

#include <algorithm>
#include <utility>

#include "symbols/text_limit.h"

namespace veldor {

// A node's place is its path of child positions from the root. Positions
// never change: children are only appended, and removal takes away all
// children of a node at once. Comparing paths lexicographically therefore
// gives pre-order, an ancestor's path being a prefix of its descendants'.
struct NameTree::Node {
  std::string name;
  Node* parent = nullptr;
  // The root's path is empty and so sorts first; the second child of the root's first child has
  // the path 0, 1.
  std::vector<std::uint32_t> path;
  std::vector<std::unique_ptr<Node>> children;
};

namespace {

bool ComesBefore(const std::vector<std::uint32_t>& a,
                 const std::vector<std::uint32_t>& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

NameTree::NameTree() { Reset(); }
NameTree::~NameTree() = default;
NameTree::NameTree(NameTree&&) noexcept = default;
NameTree& NameTree::operator=(NameTree&&) noexcept = default;

void NameTree::Reset() {
  Done();
  root_ = std::make_unique<Node>();
  root_->name = std::string(kRootName);
  Index(root_.get());
  count_ = 1;
}

void NameTree::Done() {
  // The index holds raw pointers into the tree, so it is emptied before the nodes are freed.
  index_.clear();
  root_.reset();
  count_ = 0;
}

bool NameTree::AddChild(std::string_view child, std::string_view parent) {
  Node* up = Find(parent);
  if (up == nullptr) return false;
  auto node = std::make_unique<Node>();
  node->name = CutText(child);
  node->parent = up;
  node->path = up->path;
  node->path.push_back(static_cast<std::uint32_t>(up->children.size()));
  // Index reads the name and path, so both are set by now. Moving the unique_ptr afterwards does
  // not move the node, and the stored pointer stays good.
  Index(node.get());
  up->children.push_back(std::move(node));
  ++count_;
  return true;
}

bool NameTree::Contains(std::string_view name) const {
  return Find(name) != nullptr;
}

std::string NameTree::ParentName(std::string_view name) const {
  const Node* node = Find(name);
  if (node == nullptr || node->parent == nullptr) {
    return std::string(kNoParent);
  }
  return node->parent->name;
}

std::vector<std::string> NameTree::ChildNames(std::string_view name) const {
  std::vector<std::string> names;
  if (const Node* node = Find(name)) {
    for (const auto& child : node->children) names.push_back(child->name);
  }
  return names;
}

std::size_t NameTree::RemoveSubtree(std::string_view name) {
  Node* node = Find(name);
  if (node == nullptr) return 0;
  std::size_t removed = RemoveChildren(node);
  count_ -= removed;
  return removed;
}

const NameTree::Node* NameTree::Find(std::string_view name) const {
  auto entry = index_.find(CutText(name));
  // Entries are erased once empty, so front() has an element to return.
  return entry == index_.end() ? nullptr : entry->second.front();
}

NameTree::Node* NameTree::Find(std::string_view name) {
  return const_cast<Node*>(std::as_const(*this).Find(name));
}

void NameTree::Index(Node* node) {
  std::vector<Node*>& nodes = index_[node->name];
  // Additions can come out of pre-order: a node at 0, 0, 0 added after a namesake at 0, 1, 0 must
  // still go before it.
  auto place = std::upper_bound(
      nodes.begin(), nodes.end(), node,
      [](const Node* a, const Node* b) { return ComesBefore(a->path, b->path); });
  nodes.insert(place, node);
}

void NameTree::Unindex(Node* node) {
  auto entry = index_.find(node->name);
  std::vector<Node*>& nodes = entry->second;
  nodes.erase(std::find(nodes.begin(), nodes.end(), node));
  if (nodes.empty()) index_.erase(entry);
}

// Works from the leaves up and unindexes each child while it still exists, since Unindex reads its
// name; clear() then frees them all. The caller adjusts count_, and the next child added starts
// again at position 0.
std::size_t NameTree::RemoveChildren(Node* node) {
  std::size_t removed = 0;
  for (auto& child : node->children) {
    removed += RemoveChildren(child.get());
    Unindex(child.get());
    ++removed;
  }
  node->children.clear();
  return removed;
}

}  // namespace veldor
