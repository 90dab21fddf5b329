#include "symbols/symbol_table.h"

#include <array>
#include <initializer_list>

#include "engine/neuron_name.h"
#include "naming/symbol_key.h"

namespace veldor {

namespace {

// What each kind code of a key declares.
struct KindCode {
  std::string_view code;
  SymbolKind kind;
  ValueType type;
};

// The order in which one scope's kinds are tried: a name declared with two
// kinds in one scope resolves to the earlier one.
constexpr std::array<KindCode, 12> kVariableKinds = {{
    {"R", SymbolKind::kVariable, ValueType::kReal},
    {"I", SymbolKind::kVariable, ValueType::kInteger},
    {"B", SymbolKind::kVariable, ValueType::kBoolean},
    {"C", SymbolKind::kVariable, ValueType::kChannel},
    {"E", SymbolKind::kException, ValueType::kOther},
    {"G", SymbolKind::kVariable, ValueType::kGuard},
    {"RL", SymbolKind::kValueParameter, ValueType::kReal},
    {"IL", SymbolKind::kValueParameter, ValueType::kInteger},
    {"BL", SymbolKind::kValueParameter, ValueType::kBoolean},
    {"RV", SymbolKind::kReferenceParameter, ValueType::kReal},
    {"IV", SymbolKind::kReferenceParameter, ValueType::kInteger},
    {"BV", SymbolKind::kReferenceParameter, ValueType::kBoolean},
}};

constexpr std::array<KindCode, 3> kConstantKinds = {{
    {"R", SymbolKind::kConstant, ValueType::kReal},
    {"I", SymbolKind::kConstant, ValueType::kInteger},
    {"B", SymbolKind::kConstant, ValueType::kBoolean},
}};

Symbol SymbolOf(std::string key, const KindCode& code, std::string_view scope) {
  Symbol symbol;
  symbol.key = std::move(key);
  symbol.kind = code.kind;
  symbol.type = code.type;
  symbol.scope = std::string(scope);
  return symbol;
}

std::string Concat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

}  // namespace

std::string VariableKey(std::string_view kind, std::string_view scope,
                        std::string_view name) {
  return VariableKeyOfCode(kind, scope, name);
}

std::string ConstantKey(std::string_view kind, std::string_view name) {
  return ConstantKeyOfLetter(kind, name);
}

bool SymbolTable::AddVariable(std::string_view key) {
  const std::string_view cut = CutNameView(key);
  const std::size_t before = variables_.size();
  variables_.Intern(cut);
  return variables_.size() != before;
}

bool SymbolTable::AddConstant(std::string_view key) {
  return constants_.insert(CutName(key)).second;
}

void SymbolTable::MarkArray(std::string_view key, std::int64_t elements) {
  array_elements_[CutName(key)] = elements;
}

bool SymbolTable::IsWholeArray(std::string_view key) const {
  const auto array = array_elements_.find(CutName(key));
  return array != array_elements_.end() && array->second > 0;
}

bool SymbolTable::DeclareName(std::string_view scope, std::string_view name) {
  return declared_names_.insert(Concat({scope, " ", CutName(name)})).second;
}

bool SymbolTable::HasVariable(std::string_view key) const {
  return IsVariable(CutNameView(key));
}

bool SymbolTable::HasConstant(std::string_view key) const {
  return constants_.count(CutName(key)) != 0;
}

Symbol SymbolTable::FindVariable(const NameTree& scopes, std::string_view scope,
                                 std::string_view name) const {
  // The walk ends: each step moves to a node earlier in pre-order.
  std::string s(scope);
  while (s != NameTree::kRootName) {
    for (const KindCode& code : kVariableKinds) {
      std::string key = VariableKey(code.code, s, name);
      if (!IsVariable(key)) continue;
      Symbol symbol = SymbolOf(std::move(key), code, s);
      const auto array = array_elements_.find(symbol.key);
      if (array != array_elements_.end()) {
        symbol.array = true;
        symbol.elements = array->second;
      }
      return symbol;
    }
    if (!scopes.Contains(s)) break;
    s = scopes.ParentName(s);
  }
  return {};
}

std::string SymbolTable::FindRaiseTarget(const NameTree& scopes,
                                         std::string_view scope,
                                         std::string_view name) const {
  std::string s(scope);
  while (s != NameTree::kRootName && scopes.Contains(s)) {
    std::string parent = scopes.ParentName(s);
    if (IsVariable(ExceptionKey(s, name))) {
      return ExceptionKey(parent, name);
    }
    s = parent;
  }
  return "";
}

Symbol SymbolTable::FindConstant(std::string_view name) const {
  for (const KindCode& code : kConstantKinds) {
    std::string key = ConstantKey(code.code, name);
    if (constants_.count(key) != 0) return SymbolOf(std::move(key), code, "");
  }
  return {};
}

Symbol SymbolTable::Resolve(const NameTree& scopes, std::string_view scope,
                            std::string_view name) const {
  Symbol symbol = FindVariable(scopes, scope, name);
  return symbol.found() ? symbol : FindConstant(name);
}

void SymbolTable::Clear() {
  ClearVariables();
  ClearConstants();
}

}  // namespace veldor
