// One entry of the input schedule (session/input_channels.h) as the user
// typed it.
#ifndef VELDOR_SESSION_SCHEDULE_ENTRY_H_
#define VELDOR_SESSION_SCHEDULE_ENTRY_H_

#include <string>

namespace veldor {

// Four texts, stored as typed.
struct ScheduleEntry {
  std::string label;  // "U" + channel number: "U1", "U12"
  std::string start;  // the first iteration at which the value is due
  std::string cycle;  // the period in iterations; "0": due once
  std::string value;  // a plain number or a typed value (session/input_value.h)

  bool operator==(const ScheduleEntry&) const = default;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_SCHEDULE_ENTRY_H_
