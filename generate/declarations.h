// Generators of the program's data: constants, scalar variables, channels,
// guards and arrays. A constant is one neuron whose bias is the value's
// code; a variable holds its value through a self-synapse; channels and
// guards add a flag neuron; an array is a memory circuit of 18 control
// neurons plus 7 neurons per element.
#ifndef VELDOR_GENERATE_DECLARATIONS_H_
#define VELDOR_GENERATE_DECLARATIONS_H_

#include <cstdint>
#include <string>

#include "generate/gen_context.h"
#include "symbols/value_type.h"

namespace veldor {

// Neurons an array of |elements| elements makes.
std::int64_t ArrayNeuronCount(std::int64_t elements);

// The most elements an array can have when the net has room for |room|
// more neurons; -1 when not even its control neurons fit.
std::int64_t MaxArrayElements(std::int64_t room);

// Registers |key| (a constant's key, naming/symbol_key.h) as a constant
// and makes its neuron with the code of |literal_text| as bias. No Site: a
// constant is the program's, its key names no scope and nothing resets it.
void InsertConstDecl(GenContext& g, const std::string& key,
                     const std::string& literal_text);

// Makes the variable |name| of the scalar |type| (BOOLEAN, INTEGER, REAL,
// CHANNEL or GUARD) declared in the site's parent, cleared by the site's
// reset scope unless that is the root; returns its key (EncodeSymbolKey of a variable).
// A key the symbol table holds already (two names that agree once the key
// is cut to 24 characters) makes nothing: it is the same variable.
std::string InsertVariable(GenContext& g, const Site& site, const std::string& name,
                           ValueType type);

// The key of the array |name| of |element_type| declared at |site|.
std::string ArrayKey(const Site& site, const std::string& name, ValueType element_type);

// True when two of the neurons that InsertArray makes for |key| with
// |elements| elements would get the same name once cut to 24 characters:
// such an array cannot hold its values. Cheap unless the names are long.
bool ArrayNamesCollide(const std::string& key, std::int64_t elements);

// Makes the array circuit for |name| with |elements| elements of
// |element_type| (BOOLEAN, INTEGER or REAL); returns its key.
std::string InsertArray(GenContext& g, const Site& site, const std::string& name,
                        std::int64_t elements, ValueType element_type);

}  // namespace veldor

#endif  // VELDOR_GENERATE_DECLARATIONS_H_
