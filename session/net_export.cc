#include "session/net_export.h"

#include <charconv>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>

#include "engine/activation.h"
#include "naming/constructs.h"

namespace veldor {
namespace {

// The names in list order and their 1-based indices.
struct NeuronIndex {
  // The net counts from 1 and the vector from 0, so names[i] is the neuron with index i + 1. The
  // names are copied, so a later change to the net is not seen here.
  explicit NeuronIndex(const Net& net) {
    for (int i = 1; i <= net.neuron_count(); ++i) {
      names.push_back(net.NeuronAt(i).name);
      index[names.back()] = i;
    }
  }
  // 0 for a name no neuron has.
  int IndexOf(std::string_view name) const {
    const auto found = index.find(name);
    return found != index.end() ? found->second : 0;
  }
  std::vector<std::string> names;
  // std::less<> lets find take a string_view directly, without building a string for each lookup.
  std::map<std::string, int, std::less<>> index;
};

// |text| between double quotes, with '"', '\' and control bytes escaped
// as JSON and DOT both read them.
std::string Quoted(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
    // bytes; as unsigned they fall through and are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      quoted += "\\u00";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// A number as JSON allows it: the exact text, or the non-finite ones as
// strings.
std::string JsonNumber(extended x) {
  // JSON has no literal for infinity or NaN, hence the quotes around those.
  return std::isfinite(x) ? ExactNumber(x) : Quoted(ExactNumber(x));
}

void WriteJsonNeuron(const Net& net, const std::string& name, std::ostream& out) {
  const Construct construct = ConstructOfNeuron(name);
  out << "{\"name\":" << Quoted(name) << ",\"bias\":" << JsonNumber(net.GetBias(name))
      << ",\"function\":" << Quoted(FunctionWord(net.GetFunction(name)))
      << ",\"line\":" << net.OriginLineOf(name) << ",\"construct\":" << Quoted(construct.kind)
      << ",\"block\":" << Quoted(construct.block) << "}";
}

void WriteJsonSynapse(const std::string& source, const SynapseView& synapse,
                      std::ostream& out) {
  // Decides two fields together: a product synapse names its second neuron, a plain one has null
  // there.
  const bool product = synapse.kind == SynapseKind::kProduct;
  out << "{\"source\":" << Quoted(source) << ",\"target\":" << Quoted(synapse.target)
      << ",\"weight\":" << JsonNumber(synapse.weight)
      << ",\"kind\":" << (product ? "\"product\"" : "\"plain\"")
      << ",\"second\":" << (product ? Quoted(synapse.second) : "null") << "}";
}

}  // namespace

std::string ExactNumber(extended x) {
  // NaN is tested first and loses its sign.
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  char buffer[64];
  // Without a precision argument to_chars picks the shortest text that reads back exactly. It
  // writes no terminating null, so the result is cut at the returned pointer.
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

void WriteJson(const Net& net, std::ostream& out) {
  const NeuronIndex neurons(net);
  out << "{\"neurons\":[";
  for (std::size_t i = 0; i < neurons.names.size(); ++i) {
    out << (i > 0 ? ",\n" : "\n");
    WriteJsonNeuron(net, neurons.names[i], out);
  }
  out << "\n],\"synapses\":[";
  // A flag instead of an index, because a source may have no synapses and the first one written
  // can belong to a later source.
  bool first = true;
  for (const std::string& source : neurons.names) {
    for (const SynapseView& synapse : net.OutgoingSynapses(source)) {
      out << (first ? "\n" : ",\n");
      first = false;
      WriteJsonSynapse(source, synapse, out);
    }
  }
  out << "\n]}\n";
}

void WriteDot(const Net& net, std::ostream& out) {
  const NeuronIndex neurons(net);
  // Blocks in the order of their first neuron.
  std::vector<std::string> blocks;
  // The map sorts by block name, so the order of first appearance is kept separately in blocks.
  std::map<std::string, std::vector<std::string>> members;
  for (const std::string& name : neurons.names) {
    const std::string block = ConstructOfNeuron(name).block;
    // Must come before the push below, which creates the key and would make the block look already
    // known.
    if (members.find(block) == members.end()) blocks.push_back(block);
    members[block].push_back(name);
  }
  out << "digraph net {\n";
  for (const std::string& block : blocks) {
    // Neurons without a block are declared at the top level of the graph.
    const bool cluster = !block.empty();
    if (cluster) {
      // Graphviz draws a subgraph as a box only when its name starts with "cluster".
      out << "  subgraph " << Quoted("cluster_" + block) << " {\n    label=" << Quoted(block)
          << ";\n";
    }
    for (const std::string& name : members[block]) {
      out << (cluster ? "    " : "  ") << Quoted(name) << ";\n";
    }
    if (cluster) out << "  }\n";
  }
  // Edges follow after all clusters are closed: an edge inside a subgraph would pull both its ends
  // into that box.
  for (const std::string& source : neurons.names) {
    for (const SynapseView& synapse : net.OutgoingSynapses(source)) {
      std::string label = ExactNumber(synapse.weight);
      // A product edge reads like "0.5 x B", with the second neuron after the weight.
      if (synapse.kind == SynapseKind::kProduct) label += " x " + synapse.second;
      out << "  " << Quoted(source) << " -> " << Quoted(synapse.target)
          << " [label=" << Quoted(label)
          << (synapse.kind == SynapseKind::kProduct ? ", style=dashed" : "") << "];\n";
    }
  }
  out << "}\n";
}

void WriteMatrixMarket(const Net& net, std::ostream& out) {
  const NeuronIndex neurons(net);
  struct Entry {
    int row, column;
    extended weight;
  };
  // Collected first because the size line needs their number and comment lines have to stand
  // before it.
  std::vector<Entry> entries;
  out << "%%MatrixMarket matrix coordinate real general\n"
      << "% veldor net: row = target, column = source; neuron i is row and column i\n";
  for (std::size_t i = 0; i < neurons.names.size(); ++i) {
    const std::string& name = neurons.names[i];
    out << "% neuron " << i + 1 << ' ' << name << " bias " << ExactNumber(net.GetBias(name))
        << '\n';
  }
  for (std::size_t i = 0; i < neurons.names.size(); ++i) {
    const int column = static_cast<int>(i) + 1;
    for (const SynapseView& synapse : net.OutgoingSynapses(neurons.names[i])) {
      const int row = neurons.IndexOf(synapse.target);
      if (synapse.kind == SynapseKind::kPlain) {
        entries.push_back({row, column, synapse.weight});
      } else {
        // Row, column, index of the second neuron, weight: a product has three neurons and does
        // not fit a matrix entry, so it stays out of the count.
        out << "% product " << row << ' ' << column << ' '
            << neurons.IndexOf(synapse.second) << ' ' << ExactNumber(synapse.weight)
            << '\n';
      }
    }
  }
  // Rows, columns and entries; the matrix is square because every neuron has both a row and a
  // column.
  out << neurons.names.size() << ' ' << neurons.names.size() << ' ' << entries.size() << '\n';
  for (const Entry& entry : entries) {
    out << entry.row << ' ' << entry.column << ' ' << ExactNumber(entry.weight) << '\n';
  }
}

}  // namespace veldor
