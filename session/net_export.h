// A compiled net written for other tools: JSON (every neuron and synapse),
// Graphviz DOT (one cluster per block) and Matrix Market (the weight
// matrix). docs/export.md describes the three formats.
#ifndef VELDOR_SESSION_NET_EXPORT_H_
#define VELDOR_SESSION_NET_EXPORT_H_

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/extended.h"
#include "engine/net.h"

namespace veldor {

// The shortest decimal text that strtold reads back as |x| exactly ("0.5",
// "1e-06", "-255"), "nan", "inf" or "-inf" for the values that have none.
// Independent of the C locale.
std::string ExactNumber(extended x);

// The three ways of writing a net.
enum class ExportFormat { kJson, kDot, kMtx };

// The format named "json", "dot" or "mtx"; nullopt for any other name.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

// |net| as |format|: WriteJson, WriteDot or WriteMatrixMarket below.
void WriteNet(const Net& net, ExportFormat format, std::ostream& out);

// {"neurons":[...],"synapses":[...]}, neurons in list order, synapses by
// source in list order, then in the source's order of synapses.
void WriteJson(const Net& net, std::ostream& out);

// digraph net { ... }: the neurons of each block in a cluster, one edge per
// synapse labelled with its weight.
void WriteDot(const Net& net, std::ostream& out);

// The plain synapses as a coordinate real general matrix, row the target's
// index and column the source's (1-based, list order); the neurons, their
// biases and the product synapses in comment lines before the size line.
void WriteMatrixMarket(const Net& net, std::ostream& out);

}  // namespace veldor

#endif  // VELDOR_SESSION_NET_EXPORT_H_
