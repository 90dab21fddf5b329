// Block prefixes: every construct's neurons are named by a prefix, its
// mnemonic followed by the construct's running number ("SKIP1", "SEQ12"),
// and a role (naming/roles.h). The root block's prefix is "Mn" followed by
// the initial suffix itself. Components made before their construct hang
// under a detached parent, "dummy " + a word, which no neuron bears.
#ifndef VELDOR_NAMING_BLOCK_PREFIX_H_
#define VELDOR_NAMING_BLOCK_PREFIX_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// |mnemonic| followed by |number| in decimal, cut to 24 characters.
std::string BlockPrefix(std::string_view mnemonic, std::int64_t number);

// The root block's prefix for the initial suffix |suffix|: "Mn0", "Mn10".
std::string RootPrefix(std::int64_t suffix);

// The parent and activator that components made before their construct
// get: "dummy " + |word| ("dummy if", "dummy assign"), cut to 24.
std::string DetachedName(std::string_view word);

// The head of a neuron name read as a block prefix: the letters of the
// mnemonic (or "V?") and the number after them.
struct PrefixParts {
  std::string_view mnemonic;  // "SEQ" of "SEQ12Out"
  std::string_view prefix;    // "SEQ12" of "SEQ12Out"
};

// |name| read as mnemonic letters followed by digits; nothing when no digit
// follows the letters. The views are into |name|.
std::optional<PrefixParts> DecodeBlockPrefix(std::string_view name);

}  // namespace veldor

#endif  // VELDOR_NAMING_BLOCK_PREFIX_H_
