#include "naming/function_key.h"

#include "engine/neuron_name.h"

namespace veldor {
namespace {

constexpr char kFunctionHead = 'F';
constexpr char kProcedureLetter = '_';
constexpr char kNameMark = ':';

std::optional<char> ResultLetter(ValueType result) {
  switch (result) {
    case ValueType::kInteger: return 'I';
    case ValueType::kReal: return 'R';
    case ValueType::kBoolean: return 'B';
    case ValueType::kNil: return kProcedureLetter;
    default: return std::nullopt;
  }
}

}  // namespace

std::string FunctionKey(std::string_view name, ValueType result) {
  const std::optional<char> letter = ResultLetter(result);
  if (!letter) return "";
  std::string key{kFunctionHead, *letter, kNameMark};
  key += name;
  return CutName(key);
}

std::array<std::string, 4> FunctionKeysOf(std::string_view name) {
  return {FunctionKey(name, ValueType::kReal), FunctionKey(name, ValueType::kInteger),
          FunctionKey(name, ValueType::kBoolean), FunctionKey(name, ValueType::kNil)};
}

std::optional<ValueType> FunctionResult(std::string_view function) {
  if (function.size() < 2) return std::nullopt;
  switch (function[1]) {
    case 'I': return ValueType::kInteger;
    case 'R': return ValueType::kReal;
    case 'B': return ValueType::kBoolean;
    default: return std::nullopt;
  }
}

bool ReturnsValue(std::string_view function) {
  return function.size() > 1 && function[1] != kProcedureLetter;
}

bool IsFunctionKey(std::string_view name) {
  return name.size() > 2 && name[0] == kFunctionHead && name[2] == kNameMark;
}

}  // namespace veldor
