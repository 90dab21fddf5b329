// What a neuron's value means to the program, told by the neuron's name.
// A symbol key (naming/symbol_key.h) is also the name of the neuron that
// holds the symbol's value, and tells the type: VARIMn0:x holds an integer,
// VARRSEQ1:r a real, VARBMn0:b a boolean, CONI:k an integer constant,
// VARCMn0:IN1 a channel, VARIMn0:a[2] an element of an integer array.
// Every other neuron belongs to the circuitry that moves control and values
// around, and carries no value of the program's.
//
// The neuron list's Decoded column and the waveform's decoded traces ask
// here what a name's value means; the name itself is read by naming/.
#ifndef VELDOR_SESSION_NEURON_CODING_H_
#define VELDOR_SESSION_NEURON_CODING_H_

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/extended.h"
#include "engine/net.h"
#include "frontend/compiler.h"
#include "symbols/value_type.h"

namespace veldor {

// The type of the value that the neuron |name| holds, from the name alone:
// kInteger, kReal, kBoolean or kChannel for a variable's, parameter's,
// constant's or array element's neuron; kOther for any other neuron (block
// neurons, exceptions, guards, and the names a cut to 24 characters has
// left without their whole identifier).
ValueType ValueTypeOfNeuronName(std::string_view name);

// The number that |code| carries for |type|, for drawing: an integer or a
// real decoded, a boolean's code as it is; NaN for a type that carries no
// number (kOther, a channel of unknown content) and for a code out of the
// integer coding's range.
double DecodedNumber(extended code, ValueType type);

// How a view reads one neuron's value as the program's: a value of
// |content|, a channel that holds nothing, or nothing at all (circuitry).
// A view finds it once per rebuild and makes the text only for what it
// shows.
struct NeuronReading {
  enum class Kind : unsigned char { kCircuitry, kValue, kEmptyChannel };
  Kind kind = Kind::kCircuitry;
  // For kValue: the type the value is decoded by; kOther (a channel of
  // unknown or mixed content) shows the raw code.
  ValueType content = ValueType::kOther;
};

// The text of |reading| for a neuron holding |code|: DecodedText of
// variable_values.h for a value, "(empty)" for an empty channel, "" for
// circuitry.
std::string ReadingText(const NeuronReading& reading, extended code, char decimal_separator);

// The types of one compiled program's neurons. Besides the names it knows
// the net, which tells the neurons that a symbol's circuit names after the
// symbol's key (an array's access neurons VARIMn0:aOut, VARIMn0:adV, a
// channel's flag VARCMn0:cFlg) from variables that happen to be called
// so, and the program's variables, which say what each channel carries.
// Cheap to make: build one per rebuild of a view, not one per neuron.
class NeuronCoder {
 public:
  // |variables| may be empty: channels are then of unknown content.
  NeuronCoder(const Net& net, const std::vector<ProgramVariable>& variables);

  // ValueTypeOfNeuronName, with the circuit's neurons named after a key
  // taken for circuitry (kOther).
  ValueType TypeOf(std::string_view name) const;
  // The type of what the neuron carries: TypeOf, except that a channel
  // gives the type the program moves through it (kOther when mixed or
  // unknown).
  ValueType ContentOf(std::string_view name) const;

  // How the neuron |name| reads now: by ContentOf; a channel is empty
  // while its flag says it holds nothing.
  NeuronReading ReadingOf(std::string_view name) const;

 private:
  bool NamedAfterAKey(std::string_view name) const;

  const Net& net_;
  std::unordered_map<std::string, ValueType> channel_contents_;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_NEURON_CODING_H_
