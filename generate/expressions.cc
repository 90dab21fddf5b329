#include "generate/expressions.h"

#include <algorithm>

#include "engine/codes.h"
#include "naming/roles.h"

namespace veldor {
namespace {

const char* LiteralMnemonic(ValueType kind) {
  switch (kind) {
    case ValueType::kInteger: return "VI";
    case ValueType::kReal: return "VR";
    case ValueType::kBoolean: return "VB";
    default: return "V?";
  }
}

bool IsTrueText(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper == "TRUE";
}

// Any kind other than INTEGER and REAL is read as a boolean, and any text but TRUE then gives 0.
extended LiteralCode(const std::string& text, ValueType kind) {
  switch (kind) {
    case ValueType::kInteger: return CodeInt(TextToInt64(text));
    case ValueType::kReal: return CodeReal(TextToReal(text));
    default: return IsTrueText(text) ? 1.0L : 0.0L;
  }
}

// The block of a plain read: In, Out and a Resl that passes |source| on
// when the start pulse arrives.
Placed MakeRead(GenContext& g, const Site& site, const char* mnemonic,
                const std::string& source) {
  const std::string p = g.NextPrefix(mnemonic);
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  g.Make(ReslOf(p), -1);
  g.Link(In(p), Out(p), 1.0L);
  g.Link(In(p), ReslOf(p), 1.0L);
  // With the pulse the sum is 1 + v - 1 = v. Without it, v - 1 is at most 0, so Resl stays at 0
  // whatever the source holds.
  g.Link(source, ReslOf(p), 1.0L);
  LinkResets(g, site, {In(p), Out(p), ReslOf(p)});
  return {p, site.activator};
}

}  // namespace

Placed InsertConst(GenContext& g, const Site& site, const std::string& text, ValueType kind) {
  const std::string p = g.NextPrefix(LiteralMnemonic(kind));
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  // A literal past the range stands for the range's end: a code above 1
  // would give Resl a positive bias, so that it held a value also between
  // start pulses, and the operators' latches would add it up.
  g.Make(ReslOf(p), std::min(LiteralCode(text, kind), 1.0L) - 1.0L);
  g.Link(In(p), Out(p), 1.0L);
  g.Link(In(p), ReslOf(p), 1.0L);
  LinkResets(g, site, {In(p), Out(p), ReslOf(p)});
  return {p, site.activator};
}

Placed InsertVarValue(GenContext& g, const Site& site, const std::string& key) {
  return MakeRead(g, site, "VV", key);
}

Placed InsertArrayValue(GenContext& g, const Site& site, const std::string& array_key,
                        std::int64_t index) {
  return MakeRead(g, site, "VA", ElementOf(array_key, index));
}

Placed InsertArrayValueByExpr(GenContext& g, const Site& site, const std::string& array_key,
                              const std::string& index_block, bool index_reads_array) {
  const std::string p = g.NextPrefix("VA");
  const std::string work = RoleOf(p, "Work");
  g.Make(In(p), 0);
  g.Make(Out(p), -1);
  g.Make(ReslOf(p), -1);
  g.Make(work, 0);
  g.Link(In(p), In(index_block), 1.0L);
  g.Link(index_reads_array ? Out(index_block) : In(p), work, 1.0L);
  g.Link(Out(index_block), In(array_key), 1.0L);
  g.Link(ReslOf(index_block), ArrayReadIndexOf(array_key), 1.0L);
  g.Link(Out(array_key), Out(p), 1.0L);
  g.Link(ReslOf(array_key), ReslOf(p), 1.0L);
  g.Link(work, work, 1.0L);
  g.Link(work, Out(p), 1.0L);
  g.Link(work, ReslOf(p), 1.0L);
  g.Link(Out(p), work, -1.0L);
  LinkResets(g, site, {In(p), Out(p), ReslOf(p), work});
  return {p, site.activator};
}

Placed InsertIsEmpty(GenContext& g, const Site& site, const std::string& key) {
  return MakeRead(g, site, "EPT", FlagOf(key));
}

Placed InsertBusy(GenContext& g, const Site& site, const std::string& key) {
  return MakeRead(g, site, "BUSY", FlagOf(key));
}

// GuessR's self-synapse of weight 0 makes it a target, so that the removal
// of unused neurons keeps it; the step computes 0 for it and the run sets
// its value. The source carries no reset links.
void InsertGuessNeurons(GenContext& g) {
  if (g.random_source_made()) return;
  const std::string middle = kRandomMiddle;
  g.Make(kRandomReal, 0);
  g.Make(middle, -0.5L);
  g.Make(kRandomBoolean, 0);
  g.Link(kRandomReal, kRandomReal, 0.0L);
  g.Link(kRandomReal, middle, 1.0L);
  g.Link(middle, kRandomBoolean, 1e13L);
  g.set_random_source_made();
}

}  // namespace veldor
