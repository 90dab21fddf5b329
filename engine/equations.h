// The equation listing: one text line per neuron saying how its next value
// is computed from the current values of the neurons that feed it, e.g.
//   C(i+1) = sigma( + 1.0 * A(i) + beta( B(i), A(i) ) - 0.5 )
// Terms come source by source in list order and, for one source, newest
// synapse first; targets are matched by name.
#ifndef VELDOR_ENGINE_EQUATIONS_H_
#define VELDOR_ENGINE_EQUATIONS_H_

#include <functional>
#include <string>
#include <string_view>

#include "engine/net.h"

namespace veldor {

// How numbers are written in equation lines.
struct NumberFormat {
  // The regional decimal separator, '.' or ','.
  char decimal_separator = '.';
  // "Force use of Points in Equation values": every decimal separator of a
  // finished line becomes '.', the comma of product terms stays.
  bool force_points = true;
};

// The line of the first neuron named |name|; "N/A" when there is none.
std::string EquationOf(const Net& net, std::string_view name,
                       const NumberFormat& format);

// Calls |line| with the equation of every neuron in list order, then
// |progress| (may be empty) once per neuron. Time is proportional to
// neurons plus synapses.
void ListEquations(const Net& net, const NumberFormat& format,
                   const std::function<void(const std::string&)>& line,
                   const std::function<void()>& progress = {});

// All lines joined, each followed by a line break.
std::string ListEquationsText(const Net& net, const NumberFormat& format);

}  // namespace veldor

#endif  // VELDOR_ENGINE_EQUATIONS_H_
