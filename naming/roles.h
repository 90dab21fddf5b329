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

// The roles that many constructs share.
enum class Role {
  kIn,            // start pulse of a block
  kOut,           // completion pulse of a block
  kReset,         // scope frame: inhibits what the scope holds
  kRetry,         // scope frame: request to restart the scope
  kAbort,         // scope frame: request to leave the scope
  kResl,          // the value RETURN delivers; an expression's result
  kDRet,          // scope frame: delay of a retry
  kDAbr,          // scope frame: delay of an abort
  kWait,          // a PAR's join
  kEntryCounter,  // a CHOOSE's alternative counter
  kFlag,          // a channel's or a guard's flag
};

// The suffix of |role|: "In", "Out", "Reset", ...
std::string_view RoleSuffix(Role role);

// |prefix| followed by |role|'s suffix, cut to 24 characters.
inline std::string RoleName(std::string_view prefix, Role role) {
  return RoleOf(prefix, RoleSuffix(role));
}

// A name taken apart into its block's prefix and a shared role.
struct BlockRole {
  std::string_view prefix;
  Role role;

  friend bool operator==(const BlockRole&, const BlockRole&) = default;
};

// The shared role |name| ends in, the longest suffix first ("SEQ1dIn" is
// SEQ1's entry counter, not "SEQ1d" + In); nothing for a name that ends in
// none after at least one character.
std::optional<BlockRole> DecodeRole(std::string_view name);

// Start pulse and completion pulse of a block.
inline std::string In(std::string_view p) { return RoleName(p, Role::kIn); }
inline std::string Out(std::string_view p) { return RoleName(p, Role::kOut); }

// The scope frame of a compound block: the reset that inhibits what the
// scope holds, the requests to restart or leave it, the value RETURN
// delivers (for expressions: the result), and the two request delays.
inline std::string ResetOf(std::string_view p) { return RoleName(p, Role::kReset); }
inline std::string RetryOf(std::string_view p) { return RoleName(p, Role::kRetry); }
inline std::string AbortOf(std::string_view p) { return RoleName(p, Role::kAbort); }
inline std::string ReslOf(std::string_view p) { return RoleName(p, Role::kResl); }
inline std::string DRetOf(std::string_view p) { return RoleName(p, Role::kDRet); }
inline std::string DAbrOf(std::string_view p) { return RoleName(p, Role::kDAbr); }

// A PAR's join neuron and the latch of its |k|-th branch (k from 1).
inline std::string WaitOf(std::string_view par) { return RoleName(par, Role::kWait); }
inline std::string LatchOf(std::string_view par, std::int64_t k) {
  return RoleOf(par, "WPr" + Int64ToText(k));
}

// A CHOOSE's alternative counter and the entry of its |k|-th alternative.
inline std::string EntryCounterOf(std::string_view choose) {
  return RoleName(choose, Role::kEntryCounter);
}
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
inline std::string FlagOf(std::string_view key) { return RoleName(key, Role::kFlag); }

// The inverse of RoleOf: the prefix of |name| when it ends in |suffix|
// after at least one character; nothing otherwise. A name cut inside its
// suffix is not recognised.
std::optional<std::string_view> PrefixOfRole(std::string_view name, std::string_view suffix);

// The inverse of FlagOf: the symbol whose flag |name| would be.
inline std::optional<std::string_view> KeyOfFlag(std::string_view name) {
  return PrefixOfRole(name, RoleSuffix(Role::kFlag));
}

// The roles of an array's access circuit, which follow the array's key, in
// the order its neurons are made (generate/declarations.cc makes them).
inline constexpr std::string_view kArrayAccessRoles[] = {
    "In",   "Out",  "Resl", "Val",  "dV",   "ddV",  "d3V",  "Id",   "dId",
    "dIn",  "ddIn", "d3In", "d4In", "d5In", "d6In", "d7In", "ValO", "dVO"};

}  // namespace veldor

#endif  // VELDOR_NAMING_ROLES_H_
