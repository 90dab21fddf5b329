#include "naming/symbol_key.h"

#include <cctype>

#include "engine/codes.h"
#include "engine/neuron_name.h"
#include "naming/name_chars.h"

namespace veldor {
namespace {

constexpr std::string_view kVariableHead = "VAR";
constexpr std::string_view kConstantHead = "CON";
constexpr char kExceptionLetter = 'E';
constexpr char kValueParameterMark = 'L';
constexpr char kReferenceParameterMark = 'V';

// An identifier, optionally followed by an element index "[12]".
bool IsIdentifierOrElement(std::string_view text) {
  if (text.empty() || !IsNameLetter(text[0])) return false;
  std::size_t i = 1;
  while (i < text.size() && (IsNameLetter(text[i]) || IsNameDigit(text[i]))) ++i;
  if (i == text.size()) return true;
  if (text[i] != '[' || text.back() != ']' || i + 2 >= text.size()) return false;
  return AllDigits(text.substr(i + 1, text.size() - i - 2));
}

std::optional<ValueType> TypeOfLetter(char letter) {
  switch (letter) {
    case 'B': return ValueType::kBoolean;
    case 'I': return ValueType::kInteger;
    case 'R': return ValueType::kReal;
    case 'C': return ValueType::kChannel;
    case 'G': return ValueType::kGuard;
    default: return std::nullopt;
  }
}

// A parameter's letter: the first of its type word, so every type has one.
char ParameterLetter(ValueType type) {
  const std::string_view word = TypeWord(type);
  return word.empty() ? '?' : static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
}

// A parameter's scope is a function key, "F" + letter + ":" + name; a
// variable's scope never starts with "LF" or "VF" (no block prefix does).
bool IsParameterKind(std::string_view after_letter) {
  return after_letter.size() >= 4 &&
         (after_letter[0] == kValueParameterMark || after_letter[0] == kReferenceParameterMark) &&
         after_letter[1] == 'F' && after_letter[3] == ':';
}

std::string Joined(std::string_view head, std::string_view code, std::string_view scope,
                   std::string_view name) {
  std::string text(head);
  text += code;
  text += scope;
  text += ':';
  text += name;
  return CutName(text);
}

}  // namespace

std::string VariableKeyOfCode(std::string_view code, std::string_view scope,
                              std::string_view name) {
  return Joined(kVariableHead, code, scope, name);
}

std::string ConstantKeyOfLetter(std::string_view letter, std::string_view name) {
  return Joined(kConstantHead, letter, "", name);
}

std::string EncodeSymbolKey(const SymbolKey& key) {
  switch (key.kind) {
    case SymbolKind::kVariable:
      return VariableKeyOfCode(KeyLetter(key.type), key.scope, key.name);
    case SymbolKind::kValueParameter:
    case SymbolKind::kReferenceParameter: {
      const char code[] = {ParameterLetter(key.type),
                           key.kind == SymbolKind::kReferenceParameter ? kReferenceParameterMark
                                                                       : kValueParameterMark};
      return VariableKeyOfCode(std::string_view(code, 2), key.scope, key.name);
    }
    case SymbolKind::kException:
      return VariableKeyOfCode(std::string_view(&kExceptionLetter, 1), key.scope, key.name);
    case SymbolKind::kConstant:
      return ConstantKeyOfLetter(KeyLetter(key.type), key.name);
  }
  return "";
}

bool HasVariableHead(std::string_view name) {
  return name.size() > kVariableHead.size() && name.starts_with(kVariableHead);
}

bool HasConstantHead(std::string_view name) {
  return name.size() > 4 && name.starts_with(kConstantHead) && name[4] == ':';
}

std::optional<SymbolKind> SymbolKindOfKey(std::string_view key) {
  if (key.size() < 4) return std::nullopt;
  if (key.starts_with(kConstantHead)) return SymbolKind::kConstant;
  if (!key.starts_with(kVariableHead)) return std::nullopt;
  if (key[3] == kExceptionLetter) return SymbolKind::kException;
  const std::string_view rest = key.substr(4);
  if (IsParameterKind(rest)) {
    return rest[0] == kReferenceParameterMark ? SymbolKind::kReferenceParameter
                                              : SymbolKind::kValueParameter;
  }
  if (!TypeOfLetter(key[3])) return std::nullopt;
  return SymbolKind::kVariable;
}

std::optional<SymbolKey> DecodeSymbolKey(std::string_view key) {
  const std::optional<SymbolKind> kind = SymbolKindOfKey(key);
  if (!kind) return std::nullopt;
  const bool constant = *kind == SymbolKind::kConstant;
  const bool parameter =
      *kind == SymbolKind::kValueParameter || *kind == SymbolKind::kReferenceParameter;
  // A constant has no scope; every other symbol has one before its colon.
  const std::size_t colon = key.rfind(':');
  if (colon == std::string_view::npos || (constant ? colon != 4 : colon < 5)) return std::nullopt;
  const std::string_view name = key.substr(colon + 1);
  if (!IsIdentifierOrElement(name)) return std::nullopt;
  SymbolKey symbol;
  symbol.kind = *kind;
  if (*kind != SymbolKind::kException)
    symbol.type = TypeOfLetter(key[3]).value_or(ValueType::kOther);
  const std::size_t scope_start = parameter ? 5 : 4;
  if (!constant) symbol.scope = key.substr(scope_start, colon - scope_start);
  symbol.name = name;
  return symbol;
}

std::string ExceptionKey(std::string_view scope, std::string_view name) {
  return EncodeSymbolKey({SymbolKind::kException, ValueType::kOther, std::string(scope),
                          std::string(name)});
}

std::string ParameterKey(std::string_view function, ValueType type, bool by_reference,
                         std::string_view name) {
  return EncodeSymbolKey({by_reference ? SymbolKind::kReferenceParameter
                                       : SymbolKind::kValueParameter,
                          type, std::string(function), std::string(name)});
}

bool IsReferenceParameter(std::string_view key) {
  return SymbolKindOfKey(key) == SymbolKind::kReferenceParameter;
}

std::optional<ValueType> DeclaredTypeOfKey(std::string_view key) {
  if (key.size() < 4) return std::nullopt;
  return TypeOfLetter(key[3]);
}

std::optional<ValueType> ValueTypeOfKey(std::string_view key) {
  const std::optional<ValueType> type = DeclaredTypeOfKey(key);
  if (type == ValueType::kGuard) return std::nullopt;
  return type;
}

std::string IndexedName(std::string_view array, std::int64_t index) {
  std::string name(array);
  name += '[';
  name += Int64ToText(index);
  name += ']';
  return name;
}

std::string ElementOf(std::string_view array, std::int64_t index) {
  return CutName(IndexedName(array, index));
}

std::string ElementCellOf(std::string_view element, int k) {
  return CutName(std::string(element) + Int64ToText(k));
}

std::optional<ElementName> DecodeElement(std::string_view name) {
  const std::size_t open = name.rfind('[');
  if (open == std::string_view::npos || !name.ends_with(']')) return std::nullopt;
  const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
  if (!AllDigits(digits)) return std::nullopt;
  return ElementName{std::string(name.substr(0, open)), TextToInt64(digits)};
}

std::string_view WithoutElement(std::string_view name) {
  return name.substr(0, name.find('['));
}

}  // namespace veldor
