#include "symbols/value_type.h"

namespace veldor {

// Matching is exact and case sensitive, so "INT" gives kOther.
ValueType ValueTypeOfWord(std::string_view word) {
  if (word == "bool") return ValueType::kBoolean;
  if (word == "int") return ValueType::kInteger;
  if (word == "real") return ValueType::kReal;
  if (word == "cha") return ValueType::kChannel;
  if (word == "guard") return ValueType::kGuard;
  if (word == "array") return ValueType::kArray;
  if (word == "none") return ValueType::kNil;
  return ValueType::kOther;
}

std::string_view TypeWord(ValueType type) {
  switch (type) {
    case ValueType::kBoolean: return "bool";
    case ValueType::kInteger: return "int";
    case ValueType::kReal: return "real";
    case ValueType::kChannel: return "cha";
    case ValueType::kGuard: return "guard";
    case ValueType::kArray: return "array";
    case ValueType::kNil: return "none";
    case ValueType::kOther: return "";
  }
  // Reached only by a value that is none of the enumerators; the switch has no default, so
  // compilers can warn about an unhandled one.
  return "";
}

std::string_view KeyLetter(ValueType type) {
  switch (type) {
    case ValueType::kBoolean: return "B";
    case ValueType::kInteger: return "I";
    case ValueType::kReal: return "R";
    case ValueType::kChannel: return "C";
    case ValueType::kGuard: return "G";
    default: return "?";
  }
}

bool IsScalarType(ValueType type) {
  return type == ValueType::kBoolean || type == ValueType::kInteger ||
         type == ValueType::kReal || type == ValueType::kChannel ||
         type == ValueType::kGuard;
}

}  // namespace veldor
