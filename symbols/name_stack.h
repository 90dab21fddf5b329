// NameStack: a last-in first-out stack of names, each cut to 24 characters.
// The translator keeps its parent, reset, loop and handler stacks in it, and
// hands parameter and argument lists to the function generators in it.
//
// Every read is safe on an empty stack: Top gives "" and Nth gives "N/A", so
// a construct that meets an empty stack (BREAK outside a loop, PROPAGATE
// outside a handler) can be reported by its caller instead of crashing.
#ifndef VELDOR_SYMBOLS_NAME_STACK_H_
#define VELDOR_SYMBOLS_NAME_STACK_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

class NameStack {
 public:
  // Returned by Nth on an empty stack.
  static constexpr std::string_view kNotAvailable = "N/A";

  // Puts a copy of |name|, cut to 24 characters, on top.
  void Push(std::string_view name);

  // Removes the top element. Does nothing on an empty stack.
  void Pop();

  // Returns the top element, or "" when the stack is empty. Since "" may
  // also have been pushed, callers that must tell the cases apart check
  // IsEmpty first.
  std::string Top() const;

  bool IsEmpty() const { return names_.empty(); }
  std::size_t Count() const { return names_.size(); }

  // Returns the element |depth| places below the top (0 is the top). A depth
  // past the bottom gives the bottom element; an empty stack gives "N/A".
  // Constant time, so walking a whole stack with Nth(0)..Nth(Count()-1) is
  // linear.
  std::string Nth(std::size_t depth) const;

  // Removes every element.
  void Clear() { names_.clear(); }

 private:
  std::vector<std::string> names_;  // bottom first, top last
};

}  // namespace veldor

#endif  // VELDOR_SYMBOLS_NAME_STACK_H_
