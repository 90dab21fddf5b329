#include "symbols/symbol_table.h"

#include <array>
#include <initializer_list>

#include "engine/neuron_name.h"
#include "naming/symbol_key.h"

namespace veldor {

namespace {

// The order in which one scope's kinds are tried: a name declared with two
// kinds in one scope resolves to the earlier one.
constexpr std::array<std::string_view, 12> kVariableKinds = {
    "R", "I", "B", "C", "E", "G", "RL", "IL", "BL", "RV", "IV", "BV"};

constexpr std::array<std::string_view, 3> kConstantKinds = {"R", "I", "B"};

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
  return variables_.insert(CutName(key)).second;
}

bool SymbolTable::AddConstant(std::string_view key) {
  return constants_.insert(CutName(key)).second;
}

bool SymbolTable::DeclareName(std::string_view scope, std::string_view name) {
  return declared_names_.insert(Concat({scope, " ", CutName(name)})).second;
}

bool SymbolTable::HasVariable(std::string_view key) const {
  return variables_.count(CutName(key)) != 0;
}

bool SymbolTable::HasConstant(std::string_view key) const {
  return constants_.count(CutName(key)) != 0;
}

std::string SymbolTable::FindVariable(const NameTree& scopes,
                                      std::string_view scope,
                                      std::string_view name) const {
  // The walk ends: each step moves to a node earlier in pre-order.
  std::string s(scope);
  while (s != NameTree::kRootName) {
    for (std::string_view kind : kVariableKinds) {
      std::string key = VariableKey(kind, s, name);
      if (variables_.count(key) != 0) return key;
    }
    if (!scopes.Contains(s)) break;
    s = scopes.ParentName(s);
  }
  return "";
}

std::string SymbolTable::FindRaiseTarget(const NameTree& scopes,
                                         std::string_view scope,
                                         std::string_view name) const {
  std::string s(scope);
  while (s != NameTree::kRootName && scopes.Contains(s)) {
    std::string parent = scopes.ParentName(s);
    if (variables_.count(ExceptionKey(s, name)) != 0) {
      return ExceptionKey(parent, name);
    }
    s = parent;
  }
  return "";
}

std::string SymbolTable::FindConstant(std::string_view name) const {
  for (std::string_view kind : kConstantKinds) {
    std::string key = ConstantKey(kind, name);
    if (constants_.count(key) != 0) return key;
  }
  return "";
}

void SymbolTable::Clear() {
  ClearVariables();
  ClearConstants();
}

}  // namespace veldor
