#include "generate/declarations.h"

#include "engine/codes.h"

namespace veldor {
namespace {

constexpr extended kBig = 2e13L;  // outweighs every code in one synapse

std::string TypeLetter(const std::string& type) {
  if (type == "bool") return "B";
  if (type == "int") return "I";
  if (type == "real") return "R";
  if (type == "cha") return "C";
  if (type == "guard") return "G";
  return "?";
}

bool EqualsIgnoringCase(const std::string& text, const char* word) {
  std::size_t i = 0;
  for (; word[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return i == text.size();
}

extended ConstantCode(const std::string& key, const std::string& text) {
  const char kind = key.size() > 3 ? key[3] : '?';
  if (kind == 'I') return CodeInt(TextToInt64(text));
  if (kind == 'R') return CodeReal(TextToReal(text));
  return EqualsIgnoringCase(text, "TRUE") ? 1.0L : 0.0L;
}

void MakeArrayControl(Wiring& w, const std::string& k) {
  struct Role {
    const char* suffix;
    extended bias;
  };
  static const Role kRoles[] = {
      {"In", 0},   {"Out", 0},   {"Resl", 0},  {"Val", 0},   {"dV", -1},   {"ddV", 0},
      {"d3V", 0},  {"Id", 0},    {"dId", -1},  {"dIn", -1},  {"ddIn", 0},  {"d3In", 0},
      {"d4In", -1}, {"d5In", 0}, {"d6In", 0},  {"d7In", 0},  {"ValO", 0},  {"dVO", -1},
  };
  for (const Role& role : kRoles) w.net().AddNeuron(k + role.suffix, role.bias);
  struct Edge {
    const char* from;
    const char* to;
    extended weight;
  };
  static const Edge kEdges[] = {
      {"In", "dIn", 1},     {"Id", "dIn", kBig},   {"dIn", "ddIn", 1},  {"ddIn", "d3In", 1},
      {"d3In", "Out", 1},   {"In", "dV", 1},       {"Val", "dV", 1},    {"dV", "ddV", 1},
      {"ddV", "d3V", 1},    {"In", "dId", 1},      {"Id", "dId", 1},    {"In", "dVO", 1},
      {"ValO", "dVO", 1},   {"ValO", "d4In", kBig}, {"In", "d4In", 1},  {"d4In", "d5In", 1},
      {"d5In", "d6In", 1},  {"d6In", "d7In", 1},   {"d7In", "Out", 1},
  };
  for (const Edge& e : kEdges) w.Link(k + e.from, k + e.to, e.weight);
}

std::string Element(const std::string& k, std::int64_t i) {
  return k + "[" + Int64ToText(i) + "]";
}

void MakeArrayCell(Wiring& w, SymbolTable& symbols, const std::string& k,
                   std::int64_t i) {
  const std::string e = CutName(Element(k, i));
  // -CodeInt(i - 1), in the form that gives the same bits as the circuit's
  // comparison expects.
  const extended x = -(2.0L * static_cast<extended>(i - 1) + 1e13L) / 2e13L;
  symbols.AddVariable(e);
  w.net().AddNeuron(e, 0);
  w.Link(e, e, 1);
  w.net().AddNeuron(e + "1", x);
  w.net().AddNeuron(e + "2", 0);
  w.net().AddNeuron(e + "3", -1);
  w.Link(e + "1", e + "2", kBig);
  w.Link(e + "2", e + "3", 1);
  w.Link(e + "2", e, -1);
  w.Link(e + "3", e, 1);
  w.Link(k + "d3V", e + "3", 1);
  w.Link(k + "dId", e + "1", 1);
  w.net().AddNeuron(e + "4", x - 1e-14L);
  w.net().AddNeuron(e + "5", 0);
  w.net().AddNeuron(e + "6", -1);
  w.Link(e, e + "6", 1);
  w.Link(e + "4", e + "5", kBig);
  w.Link(e + "5", e + "6", 1);
  w.Link(k + "dVO", e + "4", 1);
  w.Link(e + "6", k + "Resl", 1);
  if (i > 1) {
    // The cell above holds the lower ones: its E2 cancels their clear.
    const std::string below = Element(k, i - 1);
    const std::string here = Element(k, i);
    w.Link(here + "2", below + "3", -1);
    w.Link(here + "2", below, 1);
    w.Link(here + "5", below + "6", -1);
  }
}

}  // namespace

std::int64_t ArrayNeuronCount(std::int64_t elements) {
  return 18 + 7 * (elements > 0 ? elements : 0);
}

void InsertConstDecl(Wiring& w, SymbolTable& symbols, const std::string& key,
                     const std::string& literal_text) {
  symbols.AddConstant(key);
  w.net().AddNeuron(key, ConstantCode(CutName(key), literal_text));
}

std::string InsertVariable(Wiring& w, SymbolTable& symbols, const std::string& name,
                           const std::string& s, const std::string& r,
                           const std::string& type) {
  const std::string n = VariableKey(TypeLetter(type), s, name);
  symbols.AddVariable(n);
  Net& net = w.net();
  net.AddNeuron(n, 0);
  const bool channel = type == "cha";
  const bool guard = type == "guard";
  if (channel) {
    net.AddNeuron(n + "Flg", 0);
    w.Link(w.root() + "In", n + "Flg", 1);
  }
  if (guard) net.AddNeuron(n + "Flg", 1);
  w.Link(n, n, guard ? -1.0L : 1.0L);
  if (channel) w.Link(n + "Flg", n + "Flg", 1);
  if (!w.IsRoot(r)) {
    w.Link(r + "Reset", n, -1);
    if (channel) w.Link(r + "Reset", n + "Flg", -1);
  }
  return n;
}

std::string InsertArray(Wiring& w, SymbolTable& symbols, const std::string& name,
                        const std::string& s, const std::string& r,
                        std::int64_t elements, const std::string& element_type) {
  (void)r;  // no neuron bears the array's own key, so no reset link is made
  const std::string k = VariableKey(TypeLetter(element_type), s, name);
  symbols.AddVariable(k);
  MakeArrayControl(w, k);
  for (std::int64_t i = 1; i <= elements; ++i) MakeArrayCell(w, symbols, k, i);
  return k;
}

}  // namespace veldor
