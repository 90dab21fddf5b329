// Generators of SEND and RECEIVE over channel variables.
//
// A channel holds at most one value: its value neuron V keeps the code of
// what was sent, and its flag V Flg is 1 while it is empty. SEND waits,
// with its start latched, until the channel is empty, then puts its value
// in and clears the flag; RECEIVE waits until the channel is full, then
// takes the value out and sets the flag again. Nothing in either block
// excludes a second sender or receiver: two SENDs that find the channel
// empty in one iteration both fire and their codes add up in V, and two
// RECEIVEs on a full channel both take the value.
#ifndef VELDOR_GENERATE_CHANNELS_H_
#define VELDOR_GENERATE_CHANNELS_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

// SEND value TO channel: block SEND with In, Out, Wait, Flg and Val, over
// the channel variable |channel| (its key) and the variable or constant
// neuron |value|. If Wait fires at t (In latched and the channel empty),
// Out fires at t + 1, when Val carries the value |value| held at t, and the
// channel holds it, flagged full, at t + 2. While the channel is full the
// SEND waits with its In latched; the scope's Reset clears the latch.
Placed InsertSend(GenContext& g, const Site& site, const std::string& channel,
                  const std::string& value);

// RECEIVE target FROM channel: block RECV with In, Out, Wait and Val. If
// Wait fires at t (In latched and the channel full), Out fires at t + 1,
// when the channel is emptied and |target| cleared, and |target| holds the
// received code at t + 2: one iteration after the statement's Out.
Placed InsertReceive(GenContext& g, const Site& site, const std::string& channel,
                     const std::string& target);

}  // namespace veldor

#endif  // VELDOR_GENERATE_CHANNELS_H_
