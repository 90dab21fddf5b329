// Generators of the program's data: constants, scalar variables, channels,
// guards and arrays. A constant is one neuron whose bias is the value's
// code; a variable holds its value through a self-synapse; channels and
// guards add a flag neuron; an array is a memory circuit of 18 control
// neurons plus 7 neurons per element.
#ifndef VELDOR_GENERATE_DECLARATIONS_H_
#define VELDOR_GENERATE_DECLARATIONS_H_

#include <cstdint>
#include <string>

#include "generate/wiring.h"
#include "symbols/symbol_table.h"

namespace veldor {

// Neurons an array of |elements| elements makes.
std::int64_t ArrayNeuronCount(std::int64_t elements);

// Registers |key| ("CONI:k", "CONR:k" or "CONB:k") as a constant and makes
// its neuron with the code of |literal_text| as bias.
void InsertConstDecl(Wiring& w, SymbolTable& symbols, const std::string& key,
                     const std::string& literal_text);

// Makes the variable |name| of |type| ("bool", "int", "real", "cha" or
// "guard") declared in scope |s| with reset scope |r|; returns its key, e.g.
// "VARIMn0:x".
std::string InsertVariable(Wiring& w, SymbolTable& symbols, const std::string& name,
                           const std::string& s, const std::string& r,
                           const std::string& type);

// Makes the array circuit for |name| with |elements| elements of
// |element_type| ("bool", "int" or "real"); returns its key.
std::string InsertArray(Wiring& w, SymbolTable& symbols, const std::string& name,
                        const std::string& s, const std::string& r,
                        std::int64_t elements, const std::string& element_type);

}  // namespace veldor

#endif  // VELDOR_GENERATE_DECLARATIONS_H_
