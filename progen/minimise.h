// Shrinks a program that shows a fault: drops statements one at a time
// while the fault stays, until no single drop keeps it.
#ifndef VELDOR_PROGEN_MINIMISE_H_
#define VELDOR_PROGEN_MINIMISE_H_

#include <functional>
#include <string>

#include "progen/program_tree.h"

namespace veldor::progen {

// |still_fails| is asked about the text of each candidate; it must hold
// for |program| itself. At most |max_checks| candidates are tried.
ProgramNode Minimise(const ProgramNode& program,
                     const std::function<bool(const std::string& text)>& still_fails,
                     int max_checks = 3000);

}  // namespace veldor::progen

#endif  // VELDOR_PROGEN_MINIMISE_H_
