// The actions of SEND and RECEIVE.
#ifndef VELDOR_FRONTEND_CHANNEL_ACTIONS_H_
#define VELDOR_FRONTEND_CHANNEL_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class ChannelActions {
 public:
  virtual ~ChannelActions() = default;

  virtual ParseValue SendProcess(const ParseValue& target, const ParseValue& channel) = 0;
  virtual ParseValue ReceiveProcess(const ParseValue& target, const ParseValue& channel) = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_CHANNEL_ACTIONS_H_
