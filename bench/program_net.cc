#include "bench/program_net.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/activation.h"

namespace veldor {
namespace {

constexpr const char* kPrefixes[] = {"SEQ",  "PAR",  "IF",     "WHILE", "ASSIGN", "ADD",
                                     "MUL",  "SEND", "RECEIVE", "CHOOSE", "EXPR", "VARIMn0:"};
constexpr const char* kRoles[] = {"In", "Out", "Reset", "Resl", "Wait", "Flg", "Abr", "Pr1"};
constexpr int kRoleCount = 8;

// Compiled weights: mostly 1, then inhibitions, the integer-coding scales and
// halves.
constexpr extended kWeights[] = {1, 1, 1, 1, 1, 1, -1, -1, -1, 2,
                                 1e13L, 2e13L, -1e13L, 1e-13L, 0.5L, -2, -0.5L, 3};
constexpr extended kBiases[] = {-0.5L, -1, -1.5L, -2, 0.5L, 1, -5e12L};

// The later of a synapse's neurons: a compile makes the synapse right after it.
std::uint32_t LastEnd(const ShapeSynapse& s) {
  // Without a second source, 0 stands in for it and cannot raise the maximum.
  return std::max({s.from, s.to, s.second == kNoSecond ? 0 : s.second});
}

// Good for one shape only, since Make moves shape_ out. There must be at least one neuron, because
// Below takes a remainder by its argument. All choices draw from the one rng_, so adding, dropping
// or moving a draw changes everything generated after it.
class ShapeMaker {
 public:
  explicit ShapeMaker(const ShapeOptions& o) : o_(o), n_(o.neurons), rng_(o.seed) {}

  // MarkUnused has to run before any synapse is made: FeedUsed, AddHubs and AddProducts consult
  // unused_ so that nothing outside a chain feeds a chain member. Those members also keep bias 0,
  // though used neurons may still read from them.
  NetShape Make() {
    MakeNames();
    MarkUnused();
    shape_.biases.assign(n_, 0.0L);
    for (std::uint32_t i = 0; i < n_; ++i) {
      if (unused_[i]) {
        if (chain_next_[i] != kNoSecond) Add(i, chain_next_[i], Weight());
      } else {
        FeedUsed(i);
      }
    }
    AddHubs();
    AddProducts();
    // BuildNet walks this list once, in step with the neurons, and relies on this order. The
    // stable sort leaves synapses with the same last end in the order they were made.
    std::stable_sort(shape_.synapses.begin(), shape_.synapses.end(),
                     [](const ShapeSynapse& a, const ShapeSynapse& b) {
                       return LastEnd(a) < LastEnd(b);
                     });
    MakeValues();
    return std::move(shape_);
  }

 private:
  std::uint32_t Below(std::uint32_t k) { return static_cast<std::uint32_t>(rng_() % k); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

  void MakeNames() {
    shape_.names.resize(n_);
    for (std::uint32_t i = 0; i < n_; ++i) {
      const std::uint32_t block = i / kRoleCount;
      // The wrapping product scatters the prefixes over the blocks, while the eight neurons of a
      // block share one. Neuron 9 is in block 1: 2654435761 >> 7 is 20737779, which leaves 3
      // modulo 12, so it is named "WHILE2Out". The block number and role keep names unique.
      const char* prefix = kPrefixes[(block * 2654435761u >> 7) % std::size(kPrefixes)];
      shape_.names[i] = std::string(prefix) + std::to_string(block + 1) + kRoles[i % kRoleCount];
    }
  }

  // Chains of 1 to 6 unused neurons at consecutive places; chain_next_ says
  // whom each member feeds.
  void MarkUnused() {
    unused_.assign(n_, false);
    chain_next_.assign(n_, kNoSecond);
    const double s = o_.unused_share;
    if (s <= 0) return;
    // Each draw yields either one used neuron or a chain, so the unused share is 3.5p / (1 +
    // 2.5p); solved for p this gives the line below. A share of 1/3 gives p = 0.125: 0.4375 unused
    // against 0.875 used per draw.
    const double start = s / (3.5 - 2.5 * s);  // chains average 3.5 long
    // Starting at 1 keeps neuron 0 used, so the redraw loops in FeedUsed and UsedNeuron can always
    // find a used neuron.
    for (std::uint32_t i = 1; i < n_;) {
      if (!Chance(start)) {
        ++i;
        continue;
      }
      const std::uint32_t length = std::min<std::uint32_t>(1 + Below(6), n_ - i);
      // A forward chain feeds towards higher indices, a backward one towards lower. The member at
      // the feeding end keeps kNoSecond and gets no synapse of its own from Make.
      const bool forward = Chance(0.5);
      for (std::uint32_t k = 0; k < length; ++k) {
        unused_[i + k] = true;
        if (k + 1 < length) {
          if (forward) {
            chain_next_[i + k] = i + k + 1;
          } else {
            chain_next_[i + k + 1] = i + k;
          }
        }
      }
      i += length;
    }
  }

  extended Weight() {
    if (Chance(0.06)) return static_cast<extended>(std::uniform_real_distribution<double>(-3, 3)(rng_));
    return kWeights[Below(std::size(kWeights))];
  }

  // Mostly its own block's neighbours; one in seven from anywhere.
  std::uint32_t SourceNear(std::uint32_t target) {
    if (Chance(0.15)) return Below(n_);
    // Signed 64-bit arithmetic, because the offset of -48 to 48 can fall below zero. Target 10
    // with offset -48 gives -38, which the clamp turns into neuron 0.
    const std::int64_t at = static_cast<std::int64_t>(target) + static_cast<std::int64_t>(Below(97)) - 48;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(at, 0, n_ - 1));
  }

  void FeedUsed(std::uint32_t i) {
    const std::uint32_t r = Below(100);
    // Out of 100: 6 neurons without input, 45 with one, 33 with two and 16 with three, before hubs
    // and products add theirs. A neuron left without input here always gets a bias.
    const int inputs = r < 6 ? 0 : r < 51 ? 1 : r < 84 ? 2 : 3;
    for (int k = 0; k < inputs; ++k) {
      std::uint32_t source = SourceNear(i);
      // One input from a used neuron keeps the removal to the chains.
      while (k == 0 && unused_[source]) source = SourceNear(i);
      Add(source, i, Weight());
    }
    if (inputs == 0 || Chance(0.4)) shape_.biases[i] = kBiases[Below(std::size(kBiases))];
  }

  std::uint32_t UsedNeuron() {
    for (;;) {
      const std::uint32_t i = Below(n_);
      if (!unused_[i]) return i;
    }
  }

  void AddHubs() {
    // At least four hubs, then one per 2500 neurons: 4 at 10,000 neurons, 400 at 1,000,000. Their
    // 100 to 600 inputs give the step a few very long rows among the short ones.
    const std::uint32_t hubs = std::max<std::uint32_t>(4, n_ / 2500);
    for (std::uint32_t h = 0; h < hubs; ++h) {
      const std::uint32_t hub = UsedNeuron();
      const std::uint32_t inputs = 100 + Below(501);
      for (std::uint32_t k = 0; k < inputs; ++k) Add(Below(n_), hub, Chance(0.5) ? 1 : -1);
    }
  }

  void AddProducts() {
    const std::uint32_t products = std::max<std::uint32_t>(4, n_ / 1000);
    for (std::uint32_t k = 0; k < products; ++k) {
      const std::uint32_t target = UsedNeuron();
      std::uint32_t second = SourceNear(target);
      // The target is known to be used, so the second factor is never a chain member.
      if (unused_[second]) second = target;
      shape_.synapses.push_back({SourceNear(target), target, second, 1});
    }
  }

  // Mostly idle neurons, some pulses, some coded integers.
  void MakeValues() {
    shape_.values.resize(n_);
    for (extended& v : shape_.values) {
      const std::uint32_t r = Below(10);
      if (r < 7) {
        v = 0;
      } else if (r < 8) {
        v = 1;
      } else {
        // An integer k from -1000 to 1000 is stored as 0.5 + k / 1e13; a draw of 1005 means 5 and
        // gives 0.5000000000005.
        v = RoundTo13(0.5L + (static_cast<extended>(Below(2001)) - 1000) / 1e13L);
      }
    }
  }

  void Add(std::uint32_t from, std::uint32_t to, extended w) {
    shape_.synapses.push_back({from, to, kNoSecond, w});
  }

  const ShapeOptions o_;
  const std::uint32_t n_;
  std::mt19937_64 rng_;
  NetShape shape_;
  std::vector<bool> unused_;
  std::vector<std::uint32_t> chain_next_;
};

}  // namespace

NetShape MakeProgramShape(const ShapeOptions& options) { return ShapeMaker(options).Make(); }

namespace {

// |n| neurons named |prefix| plus their index, each with the bias |bias|
// draws and then a start value drawn in [0, 1], no synapses yet.
template <typename Bias>
NetShape RandomNeurons(const char* prefix, std::uint32_t n, std::mt19937_64& rng, Bias bias) {
  std::uniform_real_distribution<double> unit(0, 1);
  NetShape shape;
  shape.names.resize(n);
  shape.biases.resize(n);
  shape.values.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    shape.names[i] = prefix + std::to_string(i);
    shape.biases[i] = static_cast<extended>(bias());
    shape.values[i] = RoundTo13(static_cast<extended>(unit(rng)));
  }
  return shape;
}

}  // namespace

NetShape MakeRandomShape(int neurons, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  const auto n = static_cast<std::uint32_t>(neurons);
  auto below = [&](std::uint32_t k) { return static_cast<std::uint32_t>(rng() % k); };
  std::uniform_real_distribution<double> unit(0, 1);
  NetShape shape = RandomNeurons("R", n, rng, [&] { return 0.3 + 0.4 * unit(rng); });
  auto weight = [&] { return static_cast<extended>(unit(rng) * 0.4 - 0.2); };
  for (std::uint32_t k = 0; k < 2 * n; ++k) shape.synapses.push_back({below(n), below(n), kNoSecond, weight()});
  const std::uint32_t hubs = std::max<std::uint32_t>(4, n / 2500);
  for (std::uint32_t h = 0; h < hubs; ++h) {
    const std::uint32_t hub = below(n);
    for (int k = 0; k < 200; ++k) shape.synapses.push_back({below(n), hub, kNoSecond, weight() / 50});
  }
  std::stable_sort(shape.synapses.begin(), shape.synapses.end(),
                   [](const ShapeSynapse& a, const ShapeSynapse& b) { return LastEnd(a) < LastEnd(b); });
  return shape;
}

NetShape MakeClampingShape(int neurons, bool local, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  const auto n = static_cast<std::uint32_t>(neurons);
  std::uniform_int_distribution<std::uint32_t> any(0, n - 1);
  std::uniform_int_distribution<int> offset(-64, 64);
  std::uniform_real_distribution<double> weight(-1, 1), bias(-0.5, 0.5);
  NetShape shape = RandomNeurons("C", n, rng, [&] { return bias(rng); });
  auto source_for = [&](std::uint32_t target) {
    if (!local) return any(rng);
    return static_cast<std::uint32_t>((static_cast<std::int64_t>(target) + offset(rng) + n) % n);
  };
  const std::uint32_t hubs = std::max<std::uint32_t>(1, n / 5000);
  const std::uint64_t synapses = 2ull * n;
  for (std::uint64_t k = 0; k < synapses; ++k) {
    const std::uint32_t target = any(rng);
    shape.synapses.push_back({source_for(target), target, kNoSecond,
                              static_cast<extended>(weight(rng))});
  }
  // The hubs: 200 of the synapses above go to each, instead of anywhere.
  for (std::uint32_t h = 0; h < hubs && 200ull * (h + 1) <= synapses; ++h) {
    const std::uint32_t hub = any(rng);
    for (std::uint32_t k = 200 * h; k < 200 * (h + 1); ++k) {
      shape.synapses[k].to = hub;
      shape.synapses[k].from = source_for(hub);
    }
  }
  std::stable_sort(shape.synapses.begin(), shape.synapses.end(),
                   [](const ShapeSynapse& a, const ShapeSynapse& b) { return LastEnd(a) < LastEnd(b); });
  return shape;
}

// Adds each synapse as soon as its last neuron exists: one from 5 to 2 follows neuron 5. The
// cursor never goes back, so in a list not sorted by LastEnd an entry that comes too late would
// stop it, and the rest would never be added.
void BuildNet(const NetShape& shape, Net* net) {
  std::size_t next = 0;
  for (std::uint32_t i = 0; i < shape.names.size(); ++i) {
    net->AddNeuron(shape.names[i], shape.biases[i]);
    for (; next < shape.synapses.size() && LastEnd(shape.synapses[next]) == i; ++next) {
      const ShapeSynapse& s = shape.synapses[next];
      if (s.second == kNoSecond) {
        net->AddSynapse(shape.names[s.from], shape.names[s.to], s.weight);
      } else {
        net->AddProductSynapse(shape.names[s.from], shape.names[s.second], shape.names[s.to],
                               s.weight);
      }
    }
  }
}

void SetStartValues(const NetShape& shape, Net* net) {
  for (std::size_t i = 0; i < shape.names.size(); ++i) net->SetValue(shape.names[i], shape.values[i]);
}

CsrNet MakeCsr(const NetShape& shape) {
  const std::size_t n = shape.names.size();
  const std::size_t m = shape.synapses.size();
  // A source's list is newest first, and sources count in list order: sort
  // the synapses by source, latest added first, then distribute them to
  // their targets keeping that order.
  std::vector<std::uint32_t> by_source(m);
  // Reversed indices plus a stable sort put the latest synapse of each source first. With synapses
  // 0: 1->2, 1: 0->2 and 2: 1->2, the order becomes 1, 2, 0.
  for (std::uint32_t k = 0; k < m; ++k) by_source[k] = static_cast<std::uint32_t>(m - 1 - k);
  std::stable_sort(by_source.begin(), by_source.end(), [&](std::uint32_t a, std::uint32_t b) {
    return shape.synapses[a].from < shape.synapses[b].from;
  });
  CsrNet csr;
  csr.row.assign(n + 1, 0);
  // Counting one place up makes the running sum below yield row starts: 2, 0 and 3 inputs give row
  // = 0, 2, 2, 5, and target i owns the terms from row[i] up to row[i + 1].
  for (const ShapeSynapse& s : shape.synapses) ++csr.row[s.to + 1];
  for (std::size_t i = 0; i < n; ++i) csr.row[i + 1] += csr.row[i];
  // The next free slot of each target, kept apart so that row itself stays unchanged.
  std::vector<std::uint32_t> fill(csr.row.begin(), csr.row.end() - 1);
  csr.source.resize(m);
  csr.second.resize(m);
  csr.weight.resize(m);
  for (std::uint32_t k : by_source) {
    const ShapeSynapse& s = shape.synapses[k];
    const std::uint32_t at = fill[s.to]++;
    csr.source[at] = s.from;
    csr.second[at] = s.second;
    csr.weight[at] = s.weight;
  }
  csr.bias = shape.biases;
  return csr;
}

// in and out must be different vectors of the net's size; otherwise later neurons would read
// values already stepped. A product term uses only the two source values and ignores its weight.
void CsrStep(const CsrNet& net, const std::vector<extended>& in, std::vector<extended>& out) {
  const std::size_t n = net.bias.size();
  const std::uint32_t* row = net.row.data();
  const std::uint32_t* source = net.source.data();
  const std::uint32_t* second = net.second.data();
  const extended* weight = net.weight.data();
  const extended* v = in.data();
  for (std::size_t i = 0; i < n; ++i) {
    extended sum = 0;
    for (std::uint32_t k = row[i]; k < row[i + 1]; ++k) {
      const extended term =
          second[k] == kNoSecond ? weight[k] * v[source[k]] : ProductCode(v[second[k]], v[source[k]]);
      sum = term + sum;
    }
    extended x = sum + net.bias[i];
    x = x < 0 ? 0.0L : (x > 1 ? 1.0L : x);  // sigma; inputs are never NaN here
    // Rounds to 13 decimals. Going through an integer also turns a negative zero into a positive
    // one, which matters as the comparison checks sign bits.
    out[i] = static_cast<extended>(std::llrintl(x * 1e13L)) / 1e13L;
  }
}

namespace {

// Targets are reordered only within blocks of this many neurons, so the writes of a group stay
// close together.
constexpr std::uint32_t kTunedBlock = 1024;
constexpr std::uint32_t kTunedAhead = 32;

// llrintl's own instruction, without the call to the library.
inline long long RoundToInteger(extended x) {
#if defined(__x86_64__) || defined(__i386__)
  long long whole;
  // fistpll rounds in the current mode and pops its operand, hence the "st" clobber. For a value
  // that does not fit it stores the smallest long long, which SigmaByInteger tests for.
  asm("fistpll %0" : "=m"(whole) : "t"(x) : "st");
  return whole;
#else
  return std::llrintl(x);
#endif
}

// Rounds first and clamps the integer afterwards, with the same result as CsrStep: 0.5 becomes
// 5000000000000 and then 0.5 again, 1.7 becomes 17000000000000 and gives 1, and -0.2 gives 0. Sums
// too large for the integer do occur, as weights go up to 2e13.
inline extended SigmaByInteger(extended x) {
  const long long whole = RoundToInteger(x * 1e13L);
  if (__builtin_expect(whole == std::numeric_limits<long long>::min(), 0)) {
    // NaN, an infinity or a sum past 2^63 / 1e13: the exact general path.
    if (x != x) return x;
    return x < 0 ? 0.0L : 1.0L;
  }
  // Compiled nets sit mostly at 0 and 1, which need no division.
  if (whole <= 0) return 0.0L;
  if (whole >= 10000000000000LL) return 1.0L;
  return static_cast<extended>(whole) / 1e13L;
}

// A kCount of 0 or more fixes the inner loop's length at compile time; -1 reads it from the group.
// The terms of a group lie back to back, so src and w just advance by n per target.
template <int kCount>
void TunedGroup(const TunedCsr& net, const TunedCsr::Group& g, const extended* v, extended* out) {
  const std::uint32_t* src = net.source.data() + g.first_term;
  const extended* w = net.weight.data() + g.first_term;
  const std::uint32_t n = kCount < 0 ? g.term_count : static_cast<std::uint32_t>(kCount);
  for (std::uint32_t t = g.begin; t < g.end; ++t) {
    extended sum = 0;
    for (std::uint32_t k = 0; k < n; ++k) {
      // Reads the index kTunedAhead terms further on, past the last real term at the end of the
      // array; MakeTunedCsr pads source for this.
      __builtin_prefetch(v + src[k + kTunedAhead], 0, 3);
      sum = w[k] * v[src[k]] + sum;
    }
    out[net.target[t]] = SigmaByInteger(sum + net.bias[t]);
    src += n;
    w += n;
  }
}

}  // namespace

// Keeps a pointer to csr without owning it, so csr must outlive the result and stay where it is;
// TunedCsrStep reads the product rows through it.
TunedCsr MakeTunedCsr(const CsrNet& csr) {
  TunedCsr net;
  net.csr = &csr;
  const auto n = static_cast<std::uint32_t>(csr.bias.size());
  std::vector<std::uint32_t> visit;
  for (std::uint32_t b = 0; b < n; b += kTunedBlock) {
    visit.clear();
    for (std::uint32_t i = b; i < std::min(n, b + kTunedBlock); ++i) {
      bool product = false;
      for (std::uint32_t k = csr.row[i]; k < csr.row[i + 1]; ++k) product |= csr.second[k] != kNoSecond;
      if (product) {
        net.product_targets.push_back(i);
      } else {
        visit.push_back(i);
      }
    }
    // Sorting by term count makes runs that one TunedGroup call can handle. Neurons 0 to 3 with 2,
    // 0, 2 and 1 terms are visited as 1, 3, 0, 2 and form three groups.
    std::stable_sort(visit.begin(), visit.end(), [&](std::uint32_t x, std::uint32_t y) {
      return csr.row[x + 1] - csr.row[x] < csr.row[y + 1] - csr.row[y];
    });
    const auto block_start = static_cast<std::uint32_t>(net.target.size());
    for (std::uint32_t i : visit) {
      const std::uint32_t count = csr.row[i + 1] - csr.row[i];
      const auto at = static_cast<std::uint32_t>(net.target.size());
      // The last test starts a new group at each block, even if the previous block ended with the
      // same count.
      if (net.groups.empty() || net.groups.back().term_count != count ||
          net.groups.back().begin < block_start) {
        net.groups.push_back({at, at, static_cast<std::uint32_t>(net.source.size()), count});
      }
      ++net.groups.back().end;
      net.target.push_back(i);
      net.bias.push_back(csr.bias[i]);
      for (std::uint32_t k = csr.row[i]; k < csr.row[i + 1]; ++k) {
        net.source.push_back(csr.source[k]);
        net.weight.push_back(csr.weight[k]);
      }
    }
  }
  // Exactly enough for the prefetch at the last term. The padding index 0 refers to an existing
  // value, and weight needs none, as it is not read ahead.
  net.source.resize(net.source.size() + kTunedAhead, 0);
  return net;
}

// Each neuron is either in a group or in product_targets, so out is written in full, and the
// changed visiting order does no harm as long as in and out are different vectors.
void TunedCsrStep(const TunedCsr& net, const std::vector<extended>& in,
                  std::vector<extended>& out) {
  const extended* v = in.data();
  for (const TunedCsr::Group& g : net.groups) {
    switch (g.term_count) {
      case 0: TunedGroup<0>(net, g, v, out.data()); break;
      case 1: TunedGroup<1>(net, g, v, out.data()); break;
      case 2: TunedGroup<2>(net, g, v, out.data()); break;
      case 3: TunedGroup<3>(net, g, v, out.data()); break;
      case 4: TunedGroup<4>(net, g, v, out.data()); break;
      default: TunedGroup<-1>(net, g, v, out.data()); break;
    }
  }
  const CsrNet& csr = *net.csr;
  for (std::uint32_t i : net.product_targets) {
    extended sum = 0;
    for (std::uint32_t k = csr.row[i]; k < csr.row[i + 1]; ++k) {
      const extended term = csr.second[k] == kNoSecond ? csr.weight[k] * v[csr.source[k]]
                                                       : ProductCode(v[csr.second[k]], v[csr.source[k]]);
      sum = term + sum;
    }
    out[i] = SigmaByInteger(sum + csr.bias[i]);
  }
}

}  // namespace veldor
