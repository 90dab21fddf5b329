// The program's channels: the header declares the input channels IN1, IN2,
// ... and the output channels OUT1, ... as channel variables of the root
// block, so channel k of the program whose root prefix is "Mn0" is the
// neuron "VARCMn0:INk" with its flag "VARCMn0:INkFlg" (1 while it holds no
// value).
#ifndef VELDOR_NAMING_CHANNEL_NAMES_H_
#define VELDOR_NAMING_CHANNEL_NAMES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

enum class ChannelDirection { kIn, kOut };

// The source name of channel |k| (from 1): "IN3", "OUT1".
std::string ChannelName(ChannelDirection direction, std::int64_t k);

// A channel's source name taken apart.
struct ChannelNumber {
  ChannelDirection direction = ChannelDirection::kIn;
  std::int64_t k = 0;

  friend bool operator==(const ChannelNumber&, const ChannelNumber&) = default;
};

// The channel |name| names ("IN3", "OUT1"); nothing for any other name.
std::optional<ChannelNumber> DecodeChannelName(std::string_view name);

// The key (value neuron) of channel |k| of the program rooted at |main|.
std::string ChannelKey(std::string_view main, ChannelDirection direction, std::int64_t k);

// The flag neuron of that channel.
std::string ChannelFlag(std::string_view main, ChannelDirection direction, std::int64_t k);

// The label of input channel |k| in the input schedule: "U" followed by k.
std::string ChannelLabel(std::int64_t k);

// The number's text of a label "Uk" (what follows the "U"); nothing for a
// text that does not start so or has nothing after it.
std::optional<std::string_view> ChannelLabelNumber(std::string_view label);

}  // namespace veldor

#endif  // VELDOR_NAMING_CHANNEL_NAMES_H_
