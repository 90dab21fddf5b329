// Texts other than names (queued input values, scope-tree node names) hold
// at most 255 characters. Containers cut what they store with CutText, so a
// stored copy never exceeds that capacity.
#ifndef VELDOR_SYMBOLS_TEXT_LIMIT_H_
#define VELDOR_SYMBOLS_TEXT_LIMIT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr std::size_t kMaxTextLength = 255;

// Returns the first |max_length| characters of |text| (all of it when
// shorter).
inline std::string CutText(std::string_view text,
                           std::size_t max_length = kMaxTextLength) {
  return std::string(text.substr(0, max_length));
}

}  // namespace veldor

#endif  // VELDOR_SYMBOLS_TEXT_LIMIT_H_
