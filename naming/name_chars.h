// The characters names are made of, for the decoders of this library.
#ifndef VELDOR_NAMING_NAME_CHARS_H_
#define VELDOR_NAMING_NAME_CHARS_H_

#include <string_view>

namespace veldor {

// A letter of an identifier (ASCII letters and '_').
inline bool IsNameLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

inline bool IsNameDigit(char c) { return c >= '0' && c <= '9'; }

// True for a text of one or more decimal digits.
inline bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsNameDigit(c)) return false;
  return true;
}

}  // namespace veldor

#endif  // VELDOR_NAMING_NAME_CHARS_H_
