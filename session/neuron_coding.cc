#include "session/neuron_coding.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/codes.h"
#include "engine/neuron_name.h"
#include "session/variable_values.h"

namespace veldor {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An identifier, optionally followed by an element index "[12]".
bool IsIdentifierOrElement(std::string_view text) {
  if (text.empty() || !IsLetter(text[0])) return false;
  std::size_t i = 1;
  while (i < text.size() && (IsLetter(text[i]) || IsDigit(text[i]))) ++i;
  if (i == text.size()) return true;
  if (text[i] != '[' || text.back() != ']' || i + 2 >= text.size()) return false;
  for (std::size_t d = i + 1; d + 1 < text.size(); ++d)
    if (!IsDigit(text[d])) return false;
  return true;
}

// The roles of an array's access circuit, which follow the array's key
// (generate/declarations.cc), and of a channel's flag.
constexpr std::string_view kArrayRoles[] = {
    "In",   "Out",  "Resl", "Val",  "dV",   "ddV",  "d3V",  "Id",   "dId",
    "dIn",  "ddIn", "d3In", "d4In", "d5In", "d6In", "d7In", "ValO", "dVO"};
constexpr std::string_view kFlagRole = "Flg";

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

ValueType ValueTypeOfNeuronName(std::string_view name) {
  if (name.size() < 6) return ValueType::kOther;
  const std::string_view head = name.substr(0, 3);
  if (head != "VAR" && head != "CON") return ValueType::kOther;
  const std::optional<ValueType> type = ValueTypeOfKey(name);
  if (!type) return ValueType::kOther;
  const std::size_t colon = name.rfind(':');
  // A constant's key is "CON" + letter + ":" + name; a variable's has its
  // scope between the kind and the colon.
  if (colon == std::string_view::npos || (head == "CON" ? colon != 4 : colon < 5))
    return ValueType::kOther;
  if (!IsIdentifierOrElement(name.substr(colon + 1))) return ValueType::kOther;
  // Constants are of the three value types only.
  if (head == "CON" && *type == ValueType::kChannel) return ValueType::kOther;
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

// "VARIMn0:tableOut" is the Out of the array table's access circuit when
// the net has table's first element; "VARCMn0:cFlg" the flag of channel c
// when the net has c. A variable of such a name beside such an array or
// channel is taken for circuitry too: the names cannot tell them apart.
bool NeuronCoder::NamedAfterAKey(std::string_view name) const {
  if (EndsWith(name, kFlagRole) &&
      net_.NeuronExists(name.substr(0, name.size() - kFlagRole.size())))
    return true;
  for (std::string_view role : kArrayRoles) {
    if (!EndsWith(name, role)) continue;
    std::string first(name.substr(0, name.size() - role.size()));
    first += "[1]";
    if (net_.NeuronExists(CutName(first))) return true;
  }
  return false;
}

ValueType NeuronCoder::TypeOf(std::string_view name) const {
  const ValueType type = ValueTypeOfNeuronName(name);
  if (type == ValueType::kOther || name[0] == 'C') return type;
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
  const std::string flag = CutName(std::string(name) + std::string(kFlagRole));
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
