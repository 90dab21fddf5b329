#include "naming/constructs.h"

#include <array>
#include <optional>
#include <utility>

#include "naming/block_prefix.h"
#include "naming/function_key.h"
#include "naming/lock_names.h"
#include "naming/random_source_names.h"
#include "naming/symbol_key.h"

namespace veldor {
namespace {

// Every block mnemonic with its construct's name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 50> kMnemonics = {{
    {"ABRT", "ABORT"},          {"ABS", "ABS"},
    {"AND", "AND"},             {"ASM", "ASM block"},
    {"ATR", "assignment"},      {"BRK", "BREAK"},
    {"BUSY", "BUSY"},           {"CALL", "call"},
    {"CHO", "CHOOSE"},          {"CTN", "CONTINUE"},
    {"CYC", "CYCLE"},           {"DLY", "DELAY"},
    {"EPT", "ISEMPTY"},         {"EQL", "="},
    {"GE", ">="},               {"GRD", "GUARD"},
    {"GT", ">"},                {"IF", "IF"},
    {"INT", "INTEGER"},         {"LCK", "LOCK"},
    {"LE", "<="},               {"LT", "<"},
    {"MAX", "MAX"},             {"MIN", "MIN"},
    {"MUL", "*"},               {"Mn", "program"},
    {"NEG", "negation"},        {"NEQ", "<>"},
    {"NOT", "NOT"},             {"OR", "OR"},
    {"PAR", "PAR"},             {"PRE", "PRED"},
    {"REAL", "REAL"},           {"RECV", "RECEIVE"},
    {"RET", "RETURN"},          {"RPT", "REPEAT"},
    {"RSE", "RAISE"},           {"RSET", "RESET"},
    {"RTRY", "RETRY"},          {"SEND", "SEND"},
    {"SEQ", "SEQ"},             {"SKIP", "SKIP"},
    {"STG", "START"},           {"STOP", "STOP"},
    {"SUB", "-"},               {"SUC", "SUCC"},
    {"SUM", "+"},               {"TRY", "TRY"},
    {"WAIT", "WAIT"},           {"WHL", "WHILE"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kLeaves = {{
    {"VI", "integer literal"}, {"VR", "real literal"}, {"VB", "boolean literal"},
    {"V?", "literal"},         {"VV", "variable read"}, {"VA", "array read"},
}};

std::string_view KindOfMnemonic(std::string_view mnemonic) {
  for (const auto& [m, kind] : kMnemonics) {
    if (m == mnemonic) return kind;
  }
  for (const auto& [m, kind] : kLeaves) {
    if (m == mnemonic) return kind;
  }
  return {};
}

std::string_view KindOfSymbol(std::string_view key) {
  if (SymbolKindOfKey(key) == SymbolKind::kException) return "exception";
  switch (DeclaredTypeOfKey(key).value_or(ValueType::kOther)) {
    case ValueType::kChannel: return "channel";
    case ValueType::kGuard: return "guard";
    default: return "variable";
  }
}

// A declared symbol by its key; an array element (or one of its cells)
// by its array's key.
Construct SymbolConstruct(std::string_view name) {
  if (IsLockRingName(name)) return {std::string(name), "lock ring"};
  const std::string_view key = WithoutElement(name);
  if (key.size() != name.size()) return {std::string(key), "array element"};
  return {std::string(key), std::string(KindOfSymbol(name))};
}

}  // namespace

Construct ConstructOfNeuron(std::string_view name) {
  if (HasVariableHead(name)) return SymbolConstruct(name);
  if (HasConstantHead(name)) return {std::string(name), "constant"};
  if (IsRandomSourceName(name)) return {"Guess", "random source"};
  if (IsFunctionKey(name)) return {std::string(name), "function"};
  // A mnemonic of letters (or "V?") and then the block's number: all the
  // letters are the mnemonic, so "SEQ12Out" is SEQ and "RSET3In" RSET.
  const std::optional<PrefixParts> parts = DecodeBlockPrefix(name);
  if (!parts) return {std::string(name), ""};
  return {std::string(parts->prefix), std::string(KindOfMnemonic(parts->mnemonic))};
}

}  // namespace veldor
