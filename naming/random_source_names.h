// The fixed names of the random source that the first random value of a
// program makes: GuessR takes a new uniform value every iteration (the
// executor sets it), GuessBd = GuessR - 0.5 when positive, and GuessB = 1
// exactly when GuessBd is positive.
#ifndef VELDOR_NAMING_RANDOM_SOURCE_NAMES_H_
#define VELDOR_NAMING_RANDOM_SOURCE_NAMES_H_

#include <string_view>

namespace veldor {

inline constexpr const char* kRandomReal = "GuessR";
inline constexpr const char* kRandomMiddle = "GuessBd";
inline constexpr const char* kRandomBoolean = "GuessB";

// True for one of the three.
inline bool IsRandomSourceName(std::string_view name) {
  return name == kRandomReal || name == kRandomMiddle || name == kRandomBoolean;
}

}  // namespace veldor

#endif  // VELDOR_NAMING_RANDOM_SOURCE_NAMES_H_
