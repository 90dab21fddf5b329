#include "naming/constructs.h"

#include <array>
#include <cctype>
#include <utility>

#include "naming/function_key.h"
#include "naming/lock_names.h"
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
  if (name == "GuessR" || name == "GuessBd" || name == "GuessB") {
    return {"Guess", "random source"};
  }
  if (IsFunctionKey(name)) return {std::string(name), "function"};
  // A mnemonic of letters (or "V?") and then the block's number.
  std::size_t letters = 0;
  while (letters < name.size() &&
         (std::isalpha(static_cast<unsigned char>(name[letters])) || name[letters] == '?')) {
    ++letters;
  }
  std::size_t digits = letters;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  if (digits == letters) return {std::string(name), ""};
  // The longest mnemonic that is one: "SEQ12Out" is SEQ, "RSET3In" RSET.
  for (std::size_t n = letters; n > 0; --n) {
    const std::string_view kind = KindOfMnemonic(name.substr(0, n));
    if (!kind.empty() && n == letters) {
      return {std::string(name.substr(0, digits)), std::string(kind)};
    }
  }
  return {std::string(name.substr(0, digits)), ""};
}

}  // namespace veldor
