#include "session/variable_values.h"

#include <cmath>
#include <optional>
#include <utility>

#include "engine/codes.h"
#include "engine/number_text.h"
#include "naming/roles.h"

namespace veldor {
namespace {

// The coding carries reals to a multiple of 2E-6; more digits would show
// the noise of decoding, not the value.
extended RoundToResolution(extended real) {
  // The grid is 1E-6, which contains every multiple of 2E-6: a decoded 3.4999998 becomes
  // 3499999.8, then 3500000, then 3.5.
  return std::nearbyintl(real * 1e6L) / 1e6L;
}

VariableReading Reading(std::string name, const Net& net, const std::string& neuron,
                        ValueType type) {
  VariableReading reading{std::move(name), VariableReading::State::kValue, type, 0};
  if (!net.NeuronExists(neuron)) {
    reading.state = VariableReading::State::kNotInNet;
  } else {
    reading.code = net.GetValue(neuron);
  }
  return reading;
}

// A channel's flag is 1 while it holds no value; what is left in its value
// neuron then means nothing.
VariableReading ChannelReading(const ProgramVariable& channel, const Net& net) {
  const std::string flag = FlagOf(channel.key);
  if (net.NeuronExists(flag) && net.GetValue(flag) == 1.0L) {
    return {channel.name, VariableReading::State::kEmptyChannel, channel.content, 0};
  }
  return Reading(channel.name, net, channel.key, channel.content);
}

}  // namespace

std::string DecodedText(extended code, ValueType type, char decimal_separator) {
  switch (type) {
    case ValueType::kInteger:
      if (const std::optional<int64_t> n = DecodeInt(code)) return Int64ToText(*n);
      break;
    case ValueType::kReal:
      if (std::isfinite(code)) {
        return GeneralForm(DecodedRealValue(code), decimal_separator);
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

extended DecodedRealValue(extended code) { return RoundToResolution(DecodeReal(code)); }

std::vector<VariableReading> ReadVariables(const Net& net,
                                           const std::vector<ProgramVariable>& variables) {
  std::vector<VariableReading> readings;
  for (const ProgramVariable& v : variables) {
    if (v.type == ValueType::kChannel) {
      readings.push_back(ChannelReading(v, net));
      continue;
    }
    if (v.elements == 0) {
      readings.push_back(Reading(v.name, net, v.key, v.type));
      continue;
    }
    for (std::int64_t i = 1; i <= v.elements; ++i) {
      readings.push_back(Reading(IndexedName(v.name, i), net, ElementOf(v.key, i), v.type));
    }
  }
  return readings;
}

std::string VariableLine(const VariableReading& reading, char decimal_separator) {
  switch (reading.state) {
    case VariableReading::State::kNotInNet:
      return reading.name + " = (not in the net)";
    case VariableReading::State::kEmptyChannel:
      return reading.name + " = (empty)";
    case VariableReading::State::kValue:
      break;
  }
  return reading.name + " = " + DecodedText(reading.code, reading.type, decimal_separator);
}

std::vector<std::string> VariableLines(const Net& net,
                                       const std::vector<ProgramVariable>& variables,
                                       char decimal_separator) {
  std::vector<std::string> lines;
  for (const VariableReading& reading : ReadVariables(net, variables)) {
    lines.push_back(VariableLine(reading, decimal_separator));
  }
  return lines;
}

}  // namespace veldor
