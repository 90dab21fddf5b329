// SymbolTable: the variables, parameters, exceptions and constants that one
// compile has declared, and the lookups that resolve a source name to one of
// them. A symbol is known by its key, which is also the name of the neuron
// that holds its value (naming/symbol_key.h spells and reads keys), cut to
// 24 characters (CutName). Keys equal in their first 24 characters are the
// same symbol. Variable kinds: B, I, R (variables and arrays of
// BOOLEAN, INTEGER, REAL), C (channels), G (guards), E (exceptions), BL, IL,
// RL (value parameters), BV, IV, RV (VAR parameters). Constant kinds: B, I,
// R. The scope of a variable is the prefix of the Block that declares it; a
// parameter's scope is its function key (naming/function_key.h).
//
// A lookup gives the Symbol found: its key with its kind, type, scope and,
// for an array, its size, so that no caller takes a key apart.
//
// Keys are hashed, so every lookup costs O(1) on average per scope on the
// walk. The table owns no scope tree: the translation state owns it and
// hands it to the lookups that walk it.
#ifndef VELDOR_SYMBOLS_SYMBOL_TABLE_H_
#define VELDOR_SYMBOLS_SYMBOL_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/name_index.h"
#include "engine/neuron_name.h"
#include "symbols/name_tree.h"
#include "symbols/symbol.h"

namespace veldor {

// Returns the key of |name| of kind |kind| in |scope| (VariableKeyOfCode).
std::string VariableKey(std::string_view kind, std::string_view scope,
                        std::string_view name);

// Returns the key of the constant |name| of kind |kind| (ConstantKeyOfLetter).
std::string ConstantKey(std::string_view kind, std::string_view name);

class SymbolTable {
 public:
  SymbolTable() = default;
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  // Adds |key|, cut to 24 characters, to the variables. Returns false, and
  // changes nothing, when an equal key is already there: a second
  // declaration of a name with the same kind in the same scope is the same
  // symbol.
  bool AddVariable(std::string_view key);

  // Adds |key|, cut to 24 characters, to the constants. Returns false when
  // it is already there.
  bool AddConstant(std::string_view key);

  // Records that the variable |key| (cut to 24 characters) is an array of
  // |elements| elements.
  void MarkArray(std::string_view key, std::int64_t elements);

  // Records that the source declares |name| (cut to 24 characters, as the
  // language reads names) in |scope|: a variable, array, channel or guard
  // in the block whose VAR section names it, a header's channel or a
  // constant in the root block. Returns false, and records nothing, when
  // |scope| declares that name already, whatever its kind: a read could
  // find only one of them, so a second declaration is an error. Only the
  // scope itself counts; a name its outer scopes declare may be declared
  // again (it shadows theirs).
  bool DeclareName(std::string_view scope, std::string_view name);

  // True when |key| (cut to 24 characters) is an array that has elements:
  // its name alone is no value.
  bool IsWholeArray(std::string_view key) const;

  // True when |key| (cut to 24 characters) is a known variable or constant.
  bool HasVariable(std::string_view key) const;
  bool HasConstant(std::string_view key) const;

  // Returns the variable, parameter or exception called |name| that is
  // visible from the scope |scope|; one not found() when there is none.
  // Scopes are searched from |scope| outwards through the parents in
  // |scopes|; within one scope the kinds are tried in the order R, I, B, C,
  // E, G, RL, IL, BL, RV, IV, BV. So the innermost declaration wins, and in
  // one scope the first kind in that order wins. The walk stops before
  // "ROOT", which is never searched. A |scope| that is not in |scopes| is
  // searched alone, since it has no known parents.
  Symbol FindVariable(const NameTree& scopes, std::string_view scope,
                      std::string_view name) const;

  // Returns where PROPAGATE sends the exception |name| raised in |scope|:
  // walking outwards from |scope| as FindVariable does, the first scope S
  // that knows the exception (ExceptionKey(S, name)) gives
  // ExceptionKey(parent(S), name). For the root block the parent is "ROOT".
  // Returns "" when no scope on the walk knows the exception, or when the
  // scope that knows it is not in |scopes| (it has no known parent).
  std::string FindRaiseTarget(const NameTree& scopes, std::string_view scope,
                              std::string_view name) const;

  // Returns the constant |name|, trying the kinds R, I, B in that order;
  // one not found() when |name| is no constant.
  Symbol FindConstant(std::string_view name) const;

  // What a name in the source refers to: the variable visible from
  // |scope|, or failing that the constant.
  Symbol Resolve(const NameTree& scopes, std::string_view scope, std::string_view name) const;

  // Forgets the variables and every declared name.
  void ClearVariables() {
    variables_.Clear();
    array_elements_.clear();
    declared_names_.clear();
  }
  void ClearConstants() { constants_.clear(); }
  // Empties both sets, as at the start of every compile.
  void Clear();

  std::size_t VariableCount() const { return variables_.size(); }
  std::size_t ConstantCount() const { return constants_.size(); }

 private:
  // The keys, cut. A program's arrays put every element here, so the
  // variables are held as compactly as the net holds its names.
  bool IsVariable(std::string_view cut_key) const {
    return cut_key.size() <= kMaxNameLength && variables_.Find(cut_key) != NameIndex::kNone;
  }
  NameIndex variables_;
  std::unordered_set<std::string> constants_;
  // The number of elements of each array, by its key.
  std::unordered_map<std::string, std::int64_t> array_elements_;
  // scope + " " + name of every declaration; no name holds a blank.
  std::unordered_set<std::string> declared_names_;
};

}  // namespace veldor

#endif  // VELDOR_SYMBOLS_SYMBOL_TABLE_H_
