#include "engine/equations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/net_view.h"
#include "engine/number_text.h"

namespace veldor {

// Reads the net by slot to group synapses by target name once.
class EquationWriter {
 public:
  using Id = NetView::Id;
  using Synapse = NetView::Synapse;

  EquationWriter(const Net& net, const NumberFormat& format)
      : net_(net), format_(format) {}

  struct Term {
    Id source;
    const Synapse* synapse;
  };

  // The line of |id| with the terms [first, last) into |out|, whose buffer
  // is reused from line to line.
  void WriteLine(Id id, const Term* first, const Term* last, std::string* out) const {
    std::string& text = *out;
    text.assign(net_.name(id));
    text += "(i+1) = ";
    text += FunctionWord(net_.function(id));
    text += "( ";
    for (const Term* t = first; t != last; ++t) AppendTerm(*t, &text);
    if (const extended bias = net_.bias(id); bias != 0) {
      AppendMagnitude(bias, &text);
      text += ' ';
    }
    text += ')';
    if (format_.force_points) ForcePoints(&text);
  }

  // Every neuron's line, grouping the synapses by target name in one pass.
  void ListAll(const std::function<void(const std::string&)>& line,
               const std::function<void()>& progress) {
    BuildGroups();
    magnitudes_.assign(kMagnitudeSlots, Magnitude{});
    std::string text;
    for (Id id : net_.order()) {
      const std::uint32_t name_id = net_.name_id(id);
      WriteLine(id, terms_.data() + group_start_[name_id],
                terms_.data() + group_start_[name_id + 1], &text);
      line(text);
      if (progress) progress();
    }
  }

  // One neuron's line without the grouping: only the feeders of neurons of
  // that name are looked at.
  std::string Single(std::string_view name) {
    const Id id = net_.Find(name);
    if (id == NetView::kNone) return "N/A";
    const std::uint32_t name_id = net_.name_id(id);
    std::vector<Id> sources;
    for (Id target : net_.slots_named(name_id)) {
      const auto& f = net_.feeders(target);
      sources.insert(sources.end(), f.begin(), f.end());
    }
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    std::vector<Term> terms;
    for (Id source : sources) {
      if (!net_.alive(source)) continue;
      CollectTerms(source, [&](const Synapse& s) {
        if (net_.name_id(s.target) == name_id) terms.push_back({source, &s});
      });
    }
    std::string text;
    WriteLine(id, terms.data(), terms.data() + terms.size(), &text);
    return text;
  }

 private:
  template <typename F>
  void CollectTerms(Id source, F&& f) const {
    const auto& out = net_.out(source);
    for (auto it = out.rbegin(); it != out.rend(); ++it) f(*it);
  }

  void BuildGroups() {
    const std::size_t names = net_.name_count();
    group_start_.assign(names + 1, 0);
    for (Id source : net_.order()) {
      for (const Synapse& s : net_.out(source)) {
        ++group_start_[net_.name_id(s.target) + 1];
      }
    }
    for (std::size_t i = 0; i < names; ++i) group_start_[i + 1] += group_start_[i];
    terms_.resize(group_start_[names]);
    std::vector<std::size_t> fill(group_start_.begin(), group_start_.end() - 1);
    for (Id source : net_.order()) {
      CollectTerms(source, [&](const Synapse& s) {
        terms_[fill[net_.name_id(s.target)]++] = {source, &s};
      });
    }
  }

  void AppendTerm(const Term& t, std::string* text) const {
    const Synapse& s = *t.synapse;
    const std::string_view source = net_.name(t.source);
    if (s.kind == SynapseKind::kProduct) {
      text->append("+ beta( ").append(source).append("(i), ");
      text->append(net_.name(s.second)).append("(i) ) ");
      return;
    }
    AppendMagnitude(s.weight, text);
    text->append(" * ").append(source).append("(i) ");
  }

  // Sign, then the magnitude in the form the listing uses.
  void AppendMagnitude(extended w, std::string* text) const {
    *text += w > 0 ? "+ " : "- ";
    const extended m = std::fabs(w);
    if (magnitudes_.empty()) {
      *text += FormatMagnitude(m);
    } else {
      *text += RememberedMagnitude(m);
    }
  }

  // Compiled nets use few distinct weights, so a whole listing remembers
  // their texts rather than formatting them again for every term.
  const std::string& RememberedMagnitude(extended m) const {
    unsigned char bits[10];
    std::memcpy(bits, &m, sizeof bits);  // the 80 value bits; the rest is padding
    std::uint64_t key = 0;
    std::memcpy(&key, bits, 8);
    const std::uint16_t top = static_cast<std::uint16_t>(bits[8] | bits[9] << 8);
    const std::size_t at = ((key ^ top) * 0x9E3779B97F4A7C15ull) >> (64 - kMagnitudeBits);
    Magnitude& slot = magnitudes_[at];
    if (!slot.used || slot.key != key || slot.top != top) {
      slot = {true, key, top, FormatMagnitude(m)};
    }
    return slot.text;
  }

  std::string FormatMagnitude(extended m) const {
    if (m == 1e13L) return "1E13";
    if (m == 2e13L) return "2E13";
    if (OneDecimal(m)) return OneDecimalForm(m, format_.decimal_separator);
    return GeneralForm(m, format_.decimal_separator);
  }

  // ")," survives; every other comma is a decimal separator and becomes '.'.
  static void ForcePoints(std::string* text) {
    std::string& t = *text;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == ',' && !(i > 0 && t[i - 1] == ')')) t[i] = '.';
    }
  }

  static constexpr int kMagnitudeBits = 10;
  static constexpr std::size_t kMagnitudeSlots = std::size_t{1} << kMagnitudeBits;

  struct Magnitude {
    bool used = false;
    std::uint64_t key = 0;  // the significand
    std::uint16_t top = 0;  // sign and exponent
    std::string text;
  };

  NetView net_;
  NumberFormat format_;
  mutable std::vector<Magnitude> magnitudes_;  // empty: format every term
  std::vector<std::size_t> group_start_;       // terms of name id k: [k], [k+1]
  std::vector<Term> terms_;
};

std::string EquationOf(const Net& net, std::string_view name,
                       const NumberFormat& format) {
  EquationWriter writer(net, format);
  return writer.Single(name);
}

void ListEquations(const Net& net, const NumberFormat& format,
                   const std::function<void(const std::string&)>& line,
                   const std::function<void()>& progress) {
  EquationWriter writer(net, format);
  writer.ListAll(line, progress);
}

std::string ListEquationsText(const Net& net, const NumberFormat& format) {
  std::string text;
  ListEquations(net, format, [&](const std::string& l) {
    text += l;
    text += '\n';
  });
  return text;
}

}  // namespace veldor
