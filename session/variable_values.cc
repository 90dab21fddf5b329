#include "session/variable_values.h"

#include <cmath>
#include <optional>

#include "engine/codes.h"
#include "engine/number_text.h"
#include "naming/roles.h"

namespace veldor {
namespace {

// The coding carries reals to a multiple of 2E-6; more digits would show
// the noise of decoding, not the value.
extended RoundToResolution(extended real) {
  return std::nearbyintl(real * 1e6L) / 1e6L;
}

std::string Line(const std::string& name, const Net& net, const std::string& neuron,
                 ValueType type, char separator) {
  if (!net.NeuronExists(neuron)) return name + " = (not in the net)";
  return name + " = " + DecodedText(net.GetValue(neuron), type, separator);
}

// A channel's flag is 1 while it holds no value; what is left in its value
// neuron then means nothing.
std::string ChannelLine(const ProgramVariable& channel, const Net& net, char separator) {
  const std::string flag = FlagOf(channel.key);
  if (net.NeuronExists(flag) && net.GetValue(flag) == 1.0L) return channel.name + " = (empty)";
  return Line(channel.name, net, channel.key, channel.content, separator);
}

}  // namespace

std::string DecodedText(extended code, ValueType type, char decimal_separator) {
  switch (type) {
    case ValueType::kInteger:
      if (const std::optional<int64_t> n = DecodeInt(code)) return Int64ToText(*n);
      break;
    case ValueType::kReal:
      if (std::isfinite(code)) {
        return GeneralForm(RoundToResolution(DecodeReal(code)), decimal_separator);
      }
      break;
    case ValueType::kBoolean:
      if (code == 1.0L) return "TRUE";
      if (code == 0.0L) return "FALSE";
      break;
    default:
      break;
  }
  return GeneralForm(code, decimal_separator);
}

std::vector<std::string> VariableLines(const Net& net,
                                       const std::vector<ProgramVariable>& variables,
                                       char decimal_separator) {
  std::vector<std::string> lines;
  for (const ProgramVariable& v : variables) {
    if (v.type == ValueType::kChannel) {
      lines.push_back(ChannelLine(v, net, decimal_separator));
      continue;
    }
    if (v.elements == 0) {
      lines.push_back(Line(v.name, net, v.key, v.type, decimal_separator));
      continue;
    }
    for (std::int64_t i = 1; i <= v.elements; ++i) {
      lines.push_back(Line(IndexedName(v.name, i), net, ElementOf(v.key, i), v.type,
                           decimal_separator));
    }
  }
  return lines;
}

}  // namespace veldor
