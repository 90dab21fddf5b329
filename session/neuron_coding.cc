#include "session/neuron_coding.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/codes.h"
#include "engine/neuron_name.h"
#include "naming/roles.h"
#include "naming/symbol_key.h"
#include "session/variable_values.h"

namespace veldor {

ValueType ValueTypeOfNeuronName(std::string_view name) {
  const std::optional<SymbolKey> symbol = DecodeSymbolKey(name);
  if (!symbol) return ValueType::kOther;
  const std::optional<ValueType> type = ValueTypeOfKey(name);
  if (!type) return ValueType::kOther;
  // Constants are of the three value types only.
  if (symbol->kind == SymbolKind::kConstant && *type == ValueType::kChannel)
    return ValueType::kOther;
  return *type;
}

double DecodedNumber(extended code, ValueType type) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  if (std::isnan(code)) return kNone;
  switch (type) {
    case ValueType::kInteger: {
      const std::optional<int64_t> n = DecodeInt(code);
      return n ? static_cast<double>(*n) : kNone;
    }
    case ValueType::kReal:
      return static_cast<double>(DecodeReal(code));
    case ValueType::kBoolean:
      return static_cast<double>(code);
    default:
      return kNone;
  }
}

NeuronCoder::NeuronCoder(const Net& net, const std::vector<ProgramVariable>& variables)
    : net_(net) {
  for (const ProgramVariable& v : variables)
    if (v.type == ValueType::kChannel) channel_contents_.emplace(CutName(v.key), v.content);
}

// VARIMn0:tableOut is the Out of the array table's access circuit when
// the net has table's first element; VARCMn0:cFlg the flag of channel c
// when the net has c. A variable of such a name beside such an array or
// channel is taken for circuitry too: the names cannot tell them apart.
bool NeuronCoder::NamedAfterAKey(std::string_view name) const {
  if (const std::optional<std::string_view> key = KeyOfFlag(name);
      key && net_.NeuronExists(*key))
    return true;
  for (std::string_view role : kArrayAccessRoles) {
    const std::optional<std::string_view> array = PrefixOfRole(name, role);
    if (array && net_.NeuronExists(ElementOf(*array, 1))) return true;
  }
  return false;
}

ValueType NeuronCoder::TypeOf(std::string_view name) const {
  const ValueType type = ValueTypeOfNeuronName(name);
  if (type == ValueType::kOther || SymbolKindOfKey(name) == SymbolKind::kConstant) return type;
  return NamedAfterAKey(name) ? ValueType::kOther : type;
}

ValueType NeuronCoder::ContentOf(std::string_view name) const {
  const ValueType type = TypeOf(name);
  if (type != ValueType::kChannel) return type;
  const auto found = channel_contents_.find(std::string(name));
  return found == channel_contents_.end() ? ValueType::kOther : found->second;
}

NeuronReading NeuronCoder::ReadingOf(std::string_view name) const {
  const ValueType type = TypeOf(name);
  if (type == ValueType::kOther) return {};
  if (type != ValueType::kChannel) return {NeuronReading::Kind::kValue, type};
  // A channel's flag is 1 while it holds no value.
  const std::string flag = FlagOf(name);
  if (net_.NeuronExists(flag) && net_.GetValue(flag) == 1.0L)
    return {NeuronReading::Kind::kEmptyChannel, ValueType::kOther};
  return {NeuronReading::Kind::kValue, ContentOf(name)};
}

std::string ReadingText(const NeuronReading& reading, extended code, char decimal_separator) {
  switch (reading.kind) {
    case NeuronReading::Kind::kValue:
      return DecodedText(code, reading.content, decimal_separator);
    case NeuronReading::Kind::kEmptyChannel:
      return "(empty)";
    case NeuronReading::Kind::kCircuitry:
      break;
  }
  return "";
}

}  // namespace veldor
