/*
 * Classifies a neuron by the shape of its name alone and gives back copied strings, so a result
 * outlives the name passed in. ConstructOfNeuron tries the fixed shapes first: symbols, constants,
 * the random source and functions. What is left is split into a run of letters and a run of
 * digits, and the letters are looked up in two constant tables. A name that fits nothing still
 * gets a block, with an empty kind.
 */
#include "generate/constructs.h"

#include <array>
#include <cctype>
#include <utility>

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

// The entry "V?" can be found because the scan in ConstructOfNeuron counts '?' as a letter;
// otherwise "V?1Out" would stop at "V", find no digit and get no kind.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kLeaves = {{
    {"VI", "integer literal"}, {"VR", "real literal"}, {"VB", "boolean literal"},
    {"V?", "literal"},         {"VV", "variable read"}, {"VA", "array read"},
}};

// Compares whole mnemonics, never prefixes, so "SE" does not find "SEQ". An empty view means that
// neither table has the entry.
std::string_view KindOfMnemonic(std::string_view mnemonic) {
  for (const auto& [m, kind] : kMnemonics) {
    if (m == mnemonic) return kind;
  }
  for (const auto& [m, kind] : kLeaves) {
    if (m == mnemonic) return kind;
  }
  return {};
}

std::string_view KindOfKey(char letter) {
  switch (letter) {
    case 'C': return "channel";
    case 'G': return "guard";
    case 'E': return "exception";
    case 'L': return "lock";
    default: return "variable";
  }
}

// A declared symbol: "VAR" + type letter + scope + ":" + name, cut to 24;
// an array element or a channel's flag keeps its symbol's key.
Construct SymbolConstruct(std::string_view name) {
  std::string_view key = name;
  const std::size_t bracket = key.find('[');
  if (bracket != std::string_view::npos) key = key.substr(0, bracket);
  if (name.size() > 3 && name[3] == 'L') {
    // A lock's ring, "VARL" + lock name + slot number.
    return {std::string(name), "lock ring"};
  }
  std::string kind(KindOfKey(name[3]));
  // The brackets outrank the type letter: "VARIMn0:a[12]" gives the key "VARIMn0:a" and "array
  // element", not "variable".
  if (bracket != std::string_view::npos) kind = "array element";
  return {std::string(key), kind};
}

}  // namespace

Construct ConstructOfNeuron(std::string_view name) {
  // This must come before the mnemonic scan, which would cut "VARIMn0:x" after its first digits
  // and give "VARIMn0" with no kind. The size check lets SymbolConstruct read name[3].
  if (name.rfind("VAR", 0) == 0 && name.size() > 3) return SymbolConstruct(name);
  if (name.rfind("CON", 0) == 0 && name.size() > 4 && name[4] == ':') {
    return {std::string(name), "constant"};
  }
  if (name == "GuessR" || name == "GuessBd" || name == "GuessB") {
    return {"Guess", "random source"};
  }
  if (name.size() > 2 && name[0] == 'F' && name[2] == ':') return {std::string(name), "function"};
  // A mnemonic of letters (or "V?") and then the block's number.
  std::size_t letters = 0;
  // The cast matters because std::isalpha is undefined for a negative char other than EOF.
  while (letters < name.size() &&
         (std::isalpha(static_cast<unsigned char>(name[letters])) || name[letters] == '?')) {
    ++letters;
  }
  std::size_t digits = letters;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  // Without a number there is no block prefix to cut off, so the whole name is the block: "odd"
  // gives {"odd", ""}.
  if (digits == letters) return {std::string(name), ""};
  // The longest mnemonic that is one: "SEQ12Out" is SEQ, "RSET3In" RSET.
  for (std::size_t n = letters; n > 0; --n) {
    const std::string_view kind = KindOfMnemonic(name.substr(0, n));
    if (!kind.empty() && n == letters) {
      return {std::string(name.substr(0, digits)), std::string(kind)};
    }
  }
  // An unknown mnemonic still loses its role, so "XYZ3In" gives {"XYZ3", ""}.
  return {std::string(name.substr(0, digits)), ""};
}

}  // namespace veldor
