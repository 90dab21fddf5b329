// Neuron names, symbol keys and block prefixes hold at most 24 characters.
// Every text that becomes such a name goes through CutName, so the cut
// happens in exactly one place.
#ifndef VELDOR_ENGINE_NEURON_NAME_H_
#define VELDOR_ENGINE_NEURON_NAME_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr std::size_t kMaxNameLength = 24;

// The first 24 characters of |text| (all of it when shorter), as a view
// into |text|: for lookups that need no copy.
inline std::string_view CutNameView(std::string_view text) {
  return text.substr(0, kMaxNameLength);
}

// Returns the first 24 characters of |text| (all of it when shorter).
inline std::string CutName(std::string_view text) { return std::string(CutNameView(text)); }

}  // namespace veldor

#endif  // VELDOR_ENGINE_NEURON_NAME_H_
