#include "generate/declarations.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "engine/codes.h"
#include "naming/roles.h"

namespace veldor {
namespace {

constexpr extended kBig = 2e13L;  // outweighs every code in one synapse

// |word| must be in upper case, since only |text| is folded, and only its ASCII letters.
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
  const std::optional<ValueType> type = ValueTypeOfKey(key);
  if (type == ValueType::kInteger) return CodeInt(TextToInt64(text));
  if (type == ValueType::kReal) return CodeReal(TextToReal(text));
  return EqualsIgnoringCase(text, "TRUE") ? 1.0L : 0.0L;
}

// The biases of the array's control neurons, in the order of their roles
// (kArrayAccessRoles), which is the order they are made:
// In Out Resl Val dV ddV d3V Id dId dIn ddIn d3In d4In d5In d6In d7In ValO dVO.
constexpr extended kArrayRoleBiases[] = {0, 0, 0, 0, -1, 0, 0, 0, -1, -1, 0, 0, -1, 0, 0, 0, 0, -1};
static_assert(std::size(kArrayRoleBiases) == std::size(kArrayAccessRoles));

// The neurons of element |i| beside its value neuron: "1" to "6".
constexpr int kCellRoles = 6;

constexpr std::int64_t kControlNeurons = std::size(kArrayAccessRoles);

void MakeArrayControl(GenContext& g, const std::string& k) {
  for (std::size_t r = 0; r < std::size(kArrayAccessRoles); ++r)
    g.Make(RoleOf(k, kArrayAccessRoles[r]), kArrayRoleBiases[r]);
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
  for (const Edge& e : kEdges) g.Link(RoleOf(k, e.from), RoleOf(k, e.to), e.weight);
}

// The names one element's circuit links to: its own neurons, the array's
// control neurons and, from the second element on, the element below.
struct CellNames {
  std::string element;
  std::string cells[kCellRoles + 1];  // cells[1] to cells[6]

  void Name(const std::string& k, std::int64_t i) {
    element = ElementOf(k, i);
    for (int role = 1; role <= kCellRoles; ++role) cells[role] = ElementCellOf(element, role);
  }
};

struct ArrayControlNames {
  std::string d3v, did, dvo, resl;
  explicit ArrayControlNames(const std::string& k)
      : d3v(RoleOf(k, "d3V")), did(RoleOf(k, "dId")), dvo(RoleOf(k, "dVO")), resl(ReslOf(k)) {}
};

// Element |i| (named in |at|), linked to the one below it (|below|, named
// when i > 1).
void MakeArrayCell(GenContext& g, const ArrayControlNames& control, std::int64_t i,
                   const CellNames& at, const CellNames& below) {
  const std::string& e = at.element;
  const std::string* cell = at.cells;
  // -CodeInt(i - 1), in the form that gives the same bits as the circuit's
  // comparison expects.
  const extended x = -(2.0L * static_cast<extended>(i - 1) + 1e13L) / 2e13L;
  g.symbols().AddVariable(e);
  g.Make(e, 0);
  g.Link(e, e, 1);
  g.Make(cell[1], x);
  g.Make(cell[2], 0);
  g.Make(cell[3], -1);
  g.Link(cell[1], cell[2], kBig);
  g.Link(cell[2], cell[3], 1);
  g.Link(cell[2], e, -1);
  g.Link(cell[3], e, 1);
  g.Link(control.d3v, cell[3], 1);
  g.Link(control.did, cell[1], 1);
  g.Make(cell[4], x - 1e-14L);
  g.Make(cell[5], 0);
  g.Make(cell[6], -1);
  g.Link(e, cell[6], 1);
  g.Link(cell[4], cell[5], kBig);
  g.Link(cell[5], cell[6], 1);
  g.Link(control.dvo, cell[4], 1);
  g.Link(cell[6], control.resl, 1);
  if (i > 1) {
    // The cell above holds the lower ones: its E2 cancels their clear.
    g.Link(cell[2], below.cells[3], -1);
    g.Link(cell[2], below.element, 1);
    g.Link(cell[5], below.cells[6], -1);
  }
}

// The longest name the array's circuit makes, before any cut.
std::size_t LongestArrayName(const std::string& k, std::int64_t elements) {
  std::size_t longest = 0;
  for (std::string_view role : kArrayAccessRoles)
    longest = std::max(longest, RoleText(k, role).size());
  if (elements > 0) {
    const std::string last_cell = RoleText(IndexedName(k, elements), Int64ToText(kCellRoles));
    longest = std::max(longest, last_cell.size());
  }
  return longest;
}

}  // namespace

std::int64_t ArrayNeuronCount(std::int64_t elements) {
  return kControlNeurons + (kCellRoles + 1) * (elements > 0 ? elements : 0);
}

std::int64_t MaxArrayElements(std::int64_t room) {
  if (room < kControlNeurons) return -1;
  return (room - kControlNeurons) / (kCellRoles + 1);
}

void InsertConstDecl(GenContext& g, const std::string& key,
                     const std::string& literal_text) {
  g.symbols().AddConstant(key);
  g.Make(key, ConstantCode(CutName(key), literal_text));
}

std::string InsertVariable(GenContext& g, const Site& site, const std::string& name,
                           ValueType type) {
  const std::string n = EncodeSymbolKey({SymbolKind::kVariable, type, site.parent, name});
  // A name whose key agrees with one made before, in the 24 characters
  // that are kept, is that variable: a second neuron of the same name
  // would double its self-synapse.
  if (!g.symbols().AddVariable(n)) return n;
  g.Make(n, 0);
  const bool channel = type == ValueType::kChannel;
  const bool guard = type == ValueType::kGuard;
  if (channel) {
    g.Make(FlagOf(n), 0);
    g.Link(In(g.root()), FlagOf(n), 1);
  }
  if (guard) g.Make(FlagOf(n), 1);
  g.Link(n, n, guard ? -1.0L : 1.0L);
  if (channel) g.Link(FlagOf(n), FlagOf(n), 1);
  if (!g.IsRoot(site.reset)) {
    g.Link(ResetOf(site.reset), n, -1);
    if (channel) g.Link(ResetOf(site.reset), FlagOf(n), -1);
  }
  return n;
}

std::string ArrayKey(const Site& site, const std::string& name, ValueType element_type) {
  return EncodeSymbolKey({SymbolKind::kVariable, element_type, site.parent, name});
}

bool ArrayNamesCollide(const std::string& key, std::int64_t elements) {
  // Names that all fit are distinct: the control suffixes differ, element
  // names end in "]" and their cells in a digit.
  if (LongestArrayName(key, elements) <= kMaxNameLength) return false;
  std::unordered_set<std::string> names;
  for (std::string_view role : kArrayAccessRoles) {
    if (!names.insert(RoleOf(key, role)).second) return true;
  }
  for (std::int64_t i = 1; i <= elements; ++i) {
    const std::string e = ElementOf(key, i);
    if (!names.insert(e).second) return true;
    for (int role = 1; role <= kCellRoles; ++role) {
      if (!names.insert(ElementCellOf(e, role)).second) return true;
    }
  }
  return false;
}

std::string InsertArray(GenContext& g, const Site& site, const std::string& name,
                        std::int64_t elements, ValueType element_type) {
  // No neuron bears the array's own key, so the reset scope links nothing.
  const std::string k = ArrayKey(site, name, element_type);
  g.symbols().AddVariable(k);
  MakeArrayControl(g, k);
  // Past the neuron limit the cells would be names without neurons.
  const ArrayControlNames control(k);
  CellNames at, below;
  for (std::int64_t i = 1; i <= elements && !g.neuron_limit_passed(); ++i) {
    at.Name(k, i);
    MakeArrayCell(g, control, i, at, below);
    std::swap(at, below);
  }
  return k;
}

}  // namespace veldor
