// Which construct made a neuron, read from its name: every generated name
// is a block prefix (a mnemonic and a number, e.g. "ATR3") followed by a
// role, or the key of a declared symbol ("VARIMn0:x", "CONI:k"), or one of
// a few fixed names (the random source). The compiler records the source
// line beside each neuron; together they say which statement a neuron
// belongs to.
#ifndef VELDOR_NAMING_CONSTRUCTS_H_
#define VELDOR_NAMING_CONSTRUCTS_H_

#include <string>
#include <string_view>

namespace veldor {

struct Construct {
  // The block prefix ("ATR3", "SEQ1", "Mn0"), or the symbol's key for a
  // declared symbol and its parts ("VARIMn0:a" for "VARIMn0:a[2]").
  std::string block;
  // What the construct is, in words: "assignment", "SEQ", "integer
  // literal", "variable", "program", ... ; "" for a name no generator makes.
  std::string kind;
};

Construct ConstructOfNeuron(std::string_view name);

}  // namespace veldor

#endif  // VELDOR_NAMING_CONSTRUCTS_H_
