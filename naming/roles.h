// The names of a block's neurons by role. Every neuron a generator makes is
// named by its block's prefix and a role suffix; these helpers are the only
// place the shared suffixes are spelt, so a misspelt role does not compile.
// Names are cut to 24 characters here, as everywhere a name is stored.
#ifndef VELDOR_NAMING_ROLES_H_
#define VELDOR_NAMING_ROLES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/codes.h"
#include "engine/neuron_name.h"
#include "naming/symbol_key.h"

namespace veldor {

// |prefix| followed by |suffix| as written, before the cut: for telling
// which roles a cut merges.
inline std::string RoleText(std::string_view prefix, std::string_view suffix) {
  std::string name(prefix);
  name += suffix;
  return name;
}

// |prefix| followed by |suffix|, cut to 24 characters. For the roles of one
// construct only (an array's dV, a channel's Flg); the shared ones below.
inline std::string RoleOf(std::string_view prefix, std::string_view suffix) {
  return CutName(RoleText(prefix, suffix));
}

// Start pulse and completion pulse of a block.
inline std::string In(std::string_view p) { return RoleOf(p, "In"); }
inline std::string Out(std::string_view p) { return RoleOf(p, "Out"); }

// The scope frame of a compound block: the reset that inhibits what the
// scope holds, the requests to restart or leave it, the value RETURN
// delivers (for expressions: the result), and the two request delays.
inline std::string ResetOf(std::string_view p) { return RoleOf(p, "Reset"); }
inline std::string RetryOf(std::string_view p) { return RoleOf(p, "Retry"); }
inline std::string AbortOf(std::string_view p) { return RoleOf(p, "Abort"); }
inline std::string ReslOf(std::string_view p) { return RoleOf(p, "Resl"); }
inline std::string DRetOf(std::string_view p) { return RoleOf(p, "dRet"); }
inline std::string DAbrOf(std::string_view p) { return RoleOf(p, "dAbr"); }

// A PAR's join neuron and the latch of its |k|-th branch (k from 1).
inline std::string WaitOf(std::string_view par) { return RoleOf(par, "Wait"); }
inline std::string LatchOf(std::string_view par, std::int64_t k) {
  return RoleOf(par, "WPr" + Int64ToText(k));
}

// A CHOOSE's alternative counter and the entry of its |k|-th alternative.
inline std::string EntryCounterOf(std::string_view choose) { return RoleOf(choose, "dIn"); }
inline std::string EntryOf(std::string_view choose, std::int64_t k) {
  return RoleOf(choose, "IN" + Int64ToText(k));
}

// An array's access neurons beside its In, Out and Resl: the index and the
// value of a write, the index of a read. Element names: naming/symbol_key.h.
inline std::string ArrayWriteIndexOf(std::string_view array) { return RoleOf(array, "Id"); }
inline std::string ArrayWriteValueOf(std::string_view array) { return RoleOf(array, "Val"); }
inline std::string ArrayReadIndexOf(std::string_view array) { return RoleOf(array, "ValO"); }

// Slot |k| of the token ring |ring| (slot 0 is where the start pulse puts
// the token) and its delay: the rings of LOCKs and of functions' calls.
inline std::string RingSlotOf(std::string_view ring, std::int64_t k) {
  return RoleOf(ring, Int64ToText(k));
}
inline std::string RingSlotDelayOf(std::string_view ring, std::int64_t k) {
  return RoleOf(ring, Int64ToText(k) + "d");
}

// The flag neuron of a channel (1 while it may be written) or of a guard
// (1 while it is free), beside the symbol's own neuron |key|.
inline std::string FlagOf(std::string_view key) { return RoleOf(key, "Flg"); }

// The inverse of RoleOf: the prefix of |name| when it ends in |suffix|
// after at least one character; nothing otherwise. A name cut inside its
// suffix is not recognised.
std::optional<std::string_view> PrefixOfRole(std::string_view name, std::string_view suffix);

// The inverse of FlagOf: the symbol whose flag |name| would be.
inline std::optional<std::string_view> KeyOfFlag(std::string_view name) {
  return PrefixOfRole(name, "Flg");
}

// The roles of an array's access circuit, which follow the array's key, in
// the order its neurons are made (generate/declarations.cc makes them).
inline constexpr std::string_view kArrayAccessRoles[] = {
    "In",   "Out",  "Resl", "Val",  "dV",   "ddV",  "d3V",  "Id",   "dId",
    "dIn",  "ddIn", "d3In", "d4In", "d5In", "d6In", "d7In", "ValO", "dVO"};

}  // namespace veldor

#endif  // VELDOR_NAMING_ROLES_H_
