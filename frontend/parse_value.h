// ParseValue: what a grammar symbol carries from its reduction to the rule
// that uses it. Each symbol uses one of three views: a name (identifiers,
// type words, Block prefixes, symbol keys), an integer (integer literals,
// caret counts, token codes of operators and timer kinds) or a real (real
// literals, signs and weights on assembler lines). Tokens carry the empty
// value; their text is read from the scanner by the one-symbol rules.
#ifndef VELDOR_FRONTEND_PARSE_VALUE_H_
#define VELDOR_FRONTEND_PARSE_VALUE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/extended.h"
#include "engine/neuron_name.h"

namespace veldor {

struct ParseValue {
  // The Name view; at most 24 characters when made through Name().
  std::string name;
  // The Int view.
  int64_t int_value = 0;
  // The Real view.
  extended real_value = 0;

  // A value whose Name view is |text| cut to 24 characters.
  static ParseValue Name(std::string_view text) {
    ParseValue value;
    value.name = CutName(text);
    return value;
  }
  static ParseValue Int(int64_t n) {
    ParseValue value;
    value.int_value = n;
    return value;
  }
  static ParseValue Real(extended r) {
    ParseValue value;
    value.real_value = r;
    return value;
  }

  friend bool operator==(const ParseValue&, const ParseValue&) = default;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_PARSE_VALUE_H_
