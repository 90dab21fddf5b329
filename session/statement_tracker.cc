#include "session/statement_tracker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "engine/net_view.h"
#include "naming/constructs.h"
#include "naming/function_key.h"
#include "naming/lock_names.h"
#include "naming/roles.h"
#include "naming/symbol_key.h"

namespace veldor {
namespace {

using Id = NetView::Id;
constexpr Id kNone = NetView::kNone;

// The constructs whose blocks are statements; expressions are not, and
// neither is the program's root block.
constexpr std::array<std::string_view, 31> kStatementKinds = {
    "ABORT", "ASM block", "assignment", "BREAK", "call",  "CHOOSE",  "CONTINUE", "CYCLE",
    "DELAY", "function",  "GUARD",      "IF",    "LOCK",  "PAR",     "RAISE",    "RECEIVE",
    "REPEAT", "RESET",    "RETRY",      "RETURN", "SEND", "SEQ",     "SKIP",     "START",
    "STOP",  "TRY",       "WAIT",       "WHILE", "WHEN",  "exception", "handler"};

bool IsStatementKind(std::string_view kind) {
  return std::find(kStatementKinds.begin(), kStatementKinds.end(), kind) != kStatementKinds.end();
}

bool Fires(extended value) { return value >= 1.0L; }

// How a statement's construct tells what it waits for.
enum class Shape { kPlain, kReceive, kSend, kWait, kLock, kCall, kDelay, kCycle, kTry, kPar };

Shape ShapeOfKind(std::string_view kind) {
  if (kind == "RECEIVE") return Shape::kReceive;
  if (kind == "SEND") return Shape::kSend;
  if (kind == "WAIT") return Shape::kWait;
  if (kind == "LOCK") return Shape::kLock;
  if (kind == "call") return Shape::kCall;
  if (kind == "DELAY") return Shape::kDelay;
  if (kind == "CYCLE") return Shape::kCycle;
  if (kind == "TRY") return Shape::kTry;
  if (kind == "PAR") return Shape::kPar;
  return Shape::kPlain;
}

// The weight of the synapse |from| -> |to|, 0 when there is none.
extended WeightBetween(const NetView& view, Id from, Id to) {
  for (const auto& s : view.out(from)) {
    if (s.target == to) return s.weight;
  }
  return 0;
}

// The live feeders of |to| whose synapse into it has weight |weight|.
std::vector<Id> FeedersWithWeight(const NetView& view, Id to, extended weight) {
  std::vector<Id> found;
  for (const Id from : view.feeders(to)) {
    if (!view.alive(from) || std::find(found.begin(), found.end(), from) != found.end()) continue;
    if (WeightBetween(view, from, to) == weight) found.push_back(from);
  }
  return found;
}

// The name as written of the symbol whose neuron is |key|.
std::string SymbolNameOf(std::string_view key) {
  const std::optional<SymbolKey> decoded = DecodeSymbolKey(key);
  return decoded ? decoded->name : std::string(key);
}

std::string FunctionNameOf(std::string_view key) {
  const std::size_t colon = key.find(':');
  return colon == std::string_view::npos ? std::string(key) : std::string(key.substr(colon + 1));
}

std::string LinesText(const std::vector<int>& lines) {
  std::string text;
  for (const int line : lines) {
    if (!text.empty()) text += ", ";
    text += std::to_string(line);
  }
  return text;
}

}  // namespace

class StatementTracker::Impl {
 public:
  explicit Impl(Net& net) : net_(net), view_(net) { Build(); }

  // What a statement's neurons are, beside its In and Out.
  struct Parts {
    Shape shape = Shape::kPlain;
    Id in = kNone;
    Id out = kNone;
    Id first = kNone;  // its first neuron in list order
    Id wait = kNone;   // RECEIVE, SEND: Wait; WAIT: Wt; LOCK: Hld; call:
                       // Work; timers: wInc
    Id flag = kNone;   // the channel's or guard's flag; timers: Inc
    Id extra = kNone;  // timers: wVal
    Id value = kNone;  // timers: Val, which holds the count before wVal does
    int ring = -1;     // LOCK: its ring; call: its function's statement
    std::string object;  // the channel, guard, lock or function as written
    std::vector<std::pair<Id, StatementIndex>> branches;  // PAR: latch, branch
    std::string scope;   // the block whose Reset cuts it, "" when none
  };

  enum class WatchRole : std::uint8_t { kStart, kEnd, kCut };
  struct Watch {
    StatementIndex statement;
    WatchRole role;
  };

  void Build();
  void RunStarted(int iteration);
  void Stepped(int iteration);
  void Skipped(int iterations) { iteration_ += iterations; }
  void ScanAll();
  void Note(Id slot);
  void ApplyPending();
  void Start(StatementIndex s);
  void Finish(StatementIndex s, StatementEventKind kind);
  void CountUpdates();

  std::vector<RunningStatement> Running() const;
  WaitReason WaitOf(StatementIndex s) const;
  std::string Describe(StatementIndex s) const;
  std::vector<LineProfile> Profile() const;
  int LineOfHolder(StatementIndex s, Id Parts::*slot, int group) const;

  Net& net_;
  NetView view_;
  std::vector<Statement> statements_;
  std::vector<Parts> parts_;
  // Watches of slot i: watches_[watch_begin_[i] .. watch_begin_[i + 1]).
  std::vector<std::uint32_t> watch_begin_;
  std::vector<Watch> watches_;
  std::vector<Id> watched_;       // every watched slot
  // By slot: kWatched when it has watches, kFired when it fired when last
  // seen; one byte, so that the test of a changed slot stays in cache.
  static constexpr std::uint8_t kWatched = 1, kFired = 2;
  std::vector<std::uint8_t> flags_;
  std::vector<int> line_of_slot_;
  std::vector<std::int64_t> neurons_of_line_;  // by line

  // The run.
  int iteration_ = 0;
  bool profiling_ = false;
  std::vector<int> since_;       // by statement; 0 when not running
  std::vector<int> running_at_;  // by statement: index in running_, or -1
  std::vector<StatementIndex> running_;
  std::vector<std::int64_t> starts_, running_iterations_;
  std::vector<int> first_start_, last_end_;
  std::vector<std::int64_t> updates_of_line_;
  std::vector<Watch> pending_;
  std::vector<StatementEvent> events_;
};

void StatementTracker::Impl::Build() {
  const std::vector<Id> order = view_.order();
  const std::size_t slots = view_.slot_count();
  std::vector<StatementIndex> found_of_slot(slots, kNoStatement);
  std::unordered_map<std::string, StatementIndex> found_by_block;
  std::vector<Statement> found;
  std::vector<Parts> found_parts;
  line_of_slot_.assign(slots, 0);
  int last_line = 0;
  for (const Id id : order) {
    const std::string_view name = view_.name(id);
    line_of_slot_[id] = view_.origin_line(id);
    last_line = std::max(last_line, line_of_slot_[id]);
    Construct construct = ConstructOfNeuron(name);
    if (!IsStatementKind(construct.kind)) continue;
    if (construct.kind == "function") {
      // A function's neurons are named after its key; its block is the key.
      const std::optional<BlockRole> role = DecodeRole(name);
      if (!role || !IsFunctionKey(role->prefix)) continue;
      construct.block = std::string(role->prefix);
    }
    auto [it, added] = found_by_block.try_emplace(construct.block, static_cast<int>(found.size()));
    if (added) {
      found.push_back({construct.block, construct.kind, 0, 0});
      Parts parts;
      parts.shape = ShapeOfKind(construct.kind);
      parts.first = id;
      found_parts.push_back(parts);
    }
    found_of_slot[id] = it->second;
    Parts& parts = found_parts[it->second];
    if (name == In(construct.block) && parts.in == kNone) parts.in = id;
    if (name == Out(construct.block) && parts.out == kNone) parts.out = id;
  }
  neurons_of_line_.assign(last_line + 1, 0);
  for (const Id id : order) ++neurons_of_line_[line_of_slot_[id]];

  // Statements are those blocks that can start: by line, then list order.
  std::vector<StatementIndex> kept;
  for (StatementIndex s = 0; s < static_cast<int>(found.size()); ++s) {
    if (found_parts[s].in == kNone) continue;
    found[s].line = line_of_slot_[found_parts[s].in];
    kept.push_back(s);
  }
  std::stable_sort(kept.begin(), kept.end(), [&](StatementIndex a, StatementIndex b) {
    return found[a].line < found[b].line;
  });
  std::vector<StatementIndex> index_of(found.size(), kNoStatement);
  for (const StatementIndex s : kept) {
    index_of[s] = static_cast<int>(statements_.size());
    statements_.push_back(found[s]);
    parts_.push_back(found_parts[s]);
  }
  std::vector<StatementIndex> statement_of_slot(slots, kNoStatement);
  for (std::size_t i = 0; i < slots; ++i) {
    if (found_of_slot[i] != kNoStatement) statement_of_slot[i] = index_of[found_of_slot[i]];
  }
  std::unordered_map<std::string_view, StatementIndex> by_block;
  for (StatementIndex s = 0; s < static_cast<int>(statements_.size()); ++s) {
    by_block.emplace(statements_[s].block, s);
  }
  auto slot_of = [&](const std::string& name) { return view_.Find(name); };

  // Every (slot, watch) pair, then laid out by slot.
  std::vector<std::pair<Id, Watch>> pairs;
  for (StatementIndex s = 0; s < static_cast<int>(statements_.size()); ++s) {
    pairs.push_back({parts_[s].in, {s, WatchRole::kStart}});
    if (parts_[s].out != kNone) pairs.push_back({parts_[s].out, {s, WatchRole::kEnd}});
  }
  // A scope's Reset cuts the statements whose neurons it inhibits, other
  // than its own block's.
  for (const Id id : order) {
    const std::string_view name = view_.name(id);
    if (name.size() < 5 || name.substr(name.size() - 5) != "Reset") continue;
    const std::optional<BlockRole> role = DecodeRole(name);
    if (!role || role->role != Role::kReset) continue;
    for (const auto& synapse : view_.out(id)) {
      if (synapse.weight >= 0 || synapse.target >= slots) continue;
      const StatementIndex s = statement_of_slot[synapse.target];
      if (s == kNoStatement || statements_[s].block == role->prefix) continue;
      pairs.push_back({id, {s, WatchRole::kCut}});
      if (parts_[s].scope.empty()) parts_[s].scope = std::string(role->prefix);
    }
  }
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.second.statement != b.second.statement) return a.second.statement < b.second.statement;
    return a.second.role < b.second.role;
  });
  pairs.erase(std::unique(pairs.begin(), pairs.end(),
                          [](const auto& a, const auto& b) {
                            return a.first == b.first && a.second.statement == b.second.statement &&
                                   a.second.role == b.second.role;
                          }),
              pairs.end());
  watch_begin_.assign(slots + 1, 0);
  for (const auto& [slot, w] : pairs) {
    ++watch_begin_[slot + 1];
    watches_.push_back(w);
    if (watched_.empty() || watched_.back() != slot) watched_.push_back(slot);
  }
  for (std::size_t i = 0; i < slots; ++i) watch_begin_[i + 1] += watch_begin_[i];
  flags_.assign(slots, 0);
  for (const Id id : watched_) flags_[id] = kWatched;

  // Depth: one more than the scope that cuts it.
  std::vector<int> depth(statements_.size(), -1);
  for (StatementIndex s = 0; s < static_cast<int>(statements_.size()); ++s) {
    std::vector<StatementIndex> chain;
    StatementIndex at = s;
    while (at != kNoStatement && depth[at] < 0 && chain.size() <= statements_.size()) {
      chain.push_back(at);
      const auto scope = by_block.find(parts_[at].scope);
      at = scope == by_block.end() ? kNoStatement : scope->second;
    }
    int d = at == kNoStatement || depth[at] < 0 ? -1 : depth[at];
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) depth[*it] = ++d;
  }
  for (StatementIndex s = 0; s < static_cast<int>(statements_.size()); ++s) {
    statements_[s].depth = depth[s];
  }

  // Lock rings: the slots of one ring are linked to one another.
  std::vector<Id> ring_parent(slots);
  std::iota(ring_parent.begin(), ring_parent.end(), Id{0});
  auto find_ring = [&](Id x) {
    while (ring_parent[x] != x) x = ring_parent[x] = ring_parent[ring_parent[x]];
    return x;
  };
  std::vector<bool> in_ring(slots, false);
  for (const Id id : order) in_ring[id] = IsLockRingName(view_.name(id));
  for (const Id id : order) {
    if (!in_ring[id]) continue;
    for (const auto& synapse : view_.out(id)) {
      if (synapse.target < slots && in_ring[synapse.target]) {
        ring_parent[find_ring(id)] = find_ring(synapse.target);
      }
    }
  }
  std::unordered_map<Id, std::string> ring_prefix;  // common prefix of the ring's names
  for (const Id id : order) {
    if (!in_ring[id]) continue;
    const std::string_view name = view_.name(id);
    auto [it, added] = ring_prefix.try_emplace(find_ring(id), std::string(name));
    if (!added) {
      const auto mismatch = std::mismatch(it->second.begin(), it->second.end(), name.begin(), name.end());
      it->second.erase(mismatch.first, it->second.end());
    }
  }
  const std::string lock_head = LockCounterOf("");

  for (StatementIndex s = 0; s < static_cast<int>(statements_.size()); ++s) {
    Parts& p = parts_[s];
    const std::string& block = statements_[s].block;
    switch (p.shape) {
      case Shape::kReceive:
      case Shape::kSend: {
        p.wait = slot_of(veldor::WaitOf(block));
        if (p.wait == kNone) break;
        const extended weight = p.shape == Shape::kReceive ? -2.0L : 2.0L;
        const std::vector<Id> flags = FeedersWithWeight(view_, p.wait, weight);
        if (flags.empty()) break;
        p.flag = flags.front();
        const std::optional<std::string_view> key = KeyOfFlag(view_.name(p.flag));
        p.object = key ? SymbolNameOf(*key) : std::string(view_.name(p.flag));
        break;
      }
      case Shape::kWait: {
        p.wait = slot_of(RoleOf(block, "Wt"));
        if (p.out == kNone) break;
        for (const Id from : FeedersWithWeight(view_, p.out, 1.0L)) {
          if (from == p.wait) continue;
          p.flag = from;
          const std::optional<std::string_view> key = KeyOfFlag(view_.name(from));
          p.object = key ? SymbolNameOf(*key) : std::string(view_.name(from));
        }
        break;
      }
      case Shape::kLock: {
        p.wait = slot_of(RoleOf(block, "Hld"));
        const Id entry = slot_of(RoleOf(block, "dIn"));
        if (entry == kNone) break;
        for (const Id from : view_.feeders(entry)) {
          if (from >= slots || !in_ring[from]) continue;
          const Id ring = find_ring(from);
          p.ring = static_cast<int>(ring);
          const std::string& prefix = ring_prefix[ring];
          p.object = prefix.rfind(lock_head, 0) == 0 ? prefix.substr(lock_head.size()) : prefix;
          break;
        }
        break;
      }
      case Shape::kCall: {
        p.wait = slot_of(RoleOf(block, "Work"));
        const Id begin = slot_of(RoleOf(block, "Bgn"));
        if (begin == kNone) break;
        for (const auto& synapse : view_.out(begin)) {
          if (synapse.target >= slots || synapse.weight != 1.0L) continue;
          const StatementIndex f = statement_of_slot[synapse.target];
          if (f == kNoStatement || statements_[f].kind != "function") continue;
          p.ring = f;
          p.object = FunctionNameOf(statements_[f].block);
        }
        break;
      }
      case Shape::kDelay:
      case Shape::kCycle:
      case Shape::kTry:
        p.wait = slot_of(RoleOf(block, "wInc"));
        p.flag = slot_of(RoleOf(block, "Inc"));
        p.extra = slot_of(RoleOf(block, "wVal"));
        p.value = slot_of(RoleOf(block, "Val"));
        break;
      case Shape::kPar:
        for (std::int64_t k = 1;; ++k) {
          const Id latch = slot_of(LatchOf(block, k));
          if (latch == kNone) break;
          StatementIndex branch = kNoStatement;
          for (const Id from : FeedersWithWeight(view_, latch, 1.0L)) {
            const StatementIndex b = from < slots ? statement_of_slot[from] : kNoStatement;
            if (b != kNoStatement && b != s && parts_[b].out == from) branch = b;
          }
          p.branches.emplace_back(latch, branch);
        }
        break;
      case Shape::kPlain:
        break;
    }
  }

  const std::size_t count = statements_.size();
  since_.assign(count, 0);
  running_at_.assign(count, -1);
  starts_.assign(count, 0);
  running_iterations_.assign(count, 0);
  first_start_.assign(count, 0);
  last_end_.assign(count, 0);
  updates_of_line_.assign(neurons_of_line_.size(), 0);
}

void StatementTracker::Impl::RunStarted(int iteration) {
  iteration_ = iteration;
  std::fill(since_.begin(), since_.end(), 0);
  std::fill(running_at_.begin(), running_at_.end(), -1);
  running_.clear();
  std::fill(starts_.begin(), starts_.end(), 0);
  std::fill(running_iterations_.begin(), running_iterations_.end(), 0);
  std::fill(first_start_.begin(), first_start_.end(), 0);
  std::fill(last_end_.begin(), last_end_.end(), 0);
  std::fill(updates_of_line_.begin(), updates_of_line_.end(), 0);
  for (const Id id : watched_) flags_[id] = kWatched;
  events_.clear();
  ScanAll();
  ApplyPending();
}

void StatementTracker::Impl::Stepped(int iteration) {
  iteration_ = iteration;
  if (!events_.empty()) events_.clear();
  const std::vector<std::uint32_t>* changes = net_.LastStepChanges();
  if (changes) {
    const std::size_t slots = flags_.size();
    for (const std::uint32_t slot : *changes) {
      if (slot < slots && (flags_[slot] & kWatched)) Note(slot);
    }
  } else {
    ScanAll();
  }
  if (!pending_.empty()) ApplyPending();
  if (profiling_) CountUpdates();
}

void StatementTracker::Impl::ScanAll() {
  for (const Id id : watched_) Note(id);
}

// A watched slot that may have changed: a rise to firing is an event of
// each of its watches.
void StatementTracker::Impl::Note(Id slot) {
  const bool fires = Fires(view_.value(slot));
  if (fires == ((flags_[slot] & kFired) != 0)) return;
  flags_[slot] = fires ? kWatched | kFired : kWatched;
  if (!fires) return;
  for (std::uint32_t w = watch_begin_[slot]; w < watch_begin_[slot + 1]; ++w) {
    pending_.push_back(watches_[w]);
  }
}

// Ends come before starts, so that a block restarted by its own end is
// running afterwards; cuts come last, so that a start inhibited in the
// same iteration counts and is cut.
void StatementTracker::Impl::ApplyPending() {
  for (const WatchRole role : {WatchRole::kEnd, WatchRole::kStart, WatchRole::kCut}) {
    for (const Watch& w : pending_) {
      if (w.role != role) continue;
      if (role == WatchRole::kStart) {
        Start(w.statement);
      } else if (since_[w.statement] != 0) {
        Finish(w.statement, role == WatchRole::kEnd ? StatementEventKind::kEnded
                                                    : StatementEventKind::kCut);
      }
    }
  }
  pending_.clear();
  if (events_.size() > 1) std::sort(events_.begin(), events_.end(), [](const StatementEvent& a, const StatementEvent& b) {
    return a.kind != b.kind ? a.kind < b.kind : a.statement < b.statement;
  });
}

void StatementTracker::Impl::Start(StatementIndex s) {
  ++starts_[s];
  if (first_start_[s] == 0) first_start_[s] = iteration_;
  if (since_[s] != 0) {
    running_iterations_[s] += iteration_ - since_[s];
  } else {
    running_at_[s] = static_cast<int>(running_.size());
    running_.push_back(s);
  }
  since_[s] = iteration_;
  events_.push_back({StatementEventKind::kStarted, s, iteration_});
}

void StatementTracker::Impl::Finish(StatementIndex s, StatementEventKind kind) {
  running_iterations_[s] += iteration_ - since_[s];
  if (kind == StatementEventKind::kEnded) last_end_[s] = iteration_;
  since_[s] = 0;
  const int at = running_at_[s];
  running_[at] = running_.back();
  running_at_[running_[at]] = at;
  running_.pop_back();
  running_at_[s] = -1;
  events_.push_back({kind, s, iteration_});
}

void StatementTracker::Impl::CountUpdates() {
  const std::vector<std::uint32_t>* recomputed = net_.LastStepRecomputed();
  if (!recomputed) {
    for (std::size_t line = 0; line < neurons_of_line_.size(); ++line) {
      updates_of_line_[line] += neurons_of_line_[line];
    }
    return;
  }
  for (const std::uint32_t slot : *recomputed) {
    if (slot < line_of_slot_.size()) ++updates_of_line_[line_of_slot_[slot]];
  }
}

std::vector<RunningStatement> StatementTracker::Impl::Running() const {
  std::vector<RunningStatement> running;
  running.reserve(running_.size());
  for (const StatementIndex s : running_) running.push_back({s, since_[s]});
  std::sort(running.begin(), running.end(), [&](const RunningStatement& a, const RunningStatement& b) {
    if (a.since != b.since) return a.since > b.since;
    const int da = statements_[a.statement].depth, db = statements_[b.statement].depth;
    if (da != db) return da > db;
    return a.statement > b.statement;
  });
  return running;
}

// The line of the statement of |group| (a lock ring, a function) other
// than |s| whose |slot| neuron fires: the one holding the token.
int StatementTracker::Impl::LineOfHolder(StatementIndex s, Id Parts::*slot, int group) const {
  for (StatementIndex other = 0; other < static_cast<int>(parts_.size()); ++other) {
    const Parts& p = parts_[other];
    if (other == s || p.shape != parts_[s].shape || p.ring != group || p.*slot == kNone) continue;
    if (Fires(view_.value(p.*slot))) return statements_[other].line;
  }
  return 0;
}

WaitReason StatementTracker::Impl::WaitOf(StatementIndex s) const {
  WaitReason reason;
  if (s < 0 || s >= static_cast<int>(parts_.size())) return reason;
  const Parts& p = parts_[s];
  auto fires = [&](Id id) { return id != kNone && Fires(view_.value(id)); };
  auto waiting_on = [&](WaitKind kind) {
    reason.kind = kind;
    reason.object = p.object;
  };
  const bool latched = fires(p.in);
  switch (p.shape) {
    case Shape::kReceive:
      if (latched && p.flag != kNone && fires(p.flag)) waiting_on(WaitKind::kChannelEmpty);
      break;
    case Shape::kSend:
      if (latched && p.flag != kNone && !fires(p.flag)) waiting_on(WaitKind::kChannelFull);
      break;
    case Shape::kWait:
      if (fires(p.wait) && p.flag != kNone && !fires(p.flag)) {
        waiting_on(WaitKind::kGuardClosed);
      }
      break;
    case Shape::kLock:
      if (latched) {
        waiting_on(WaitKind::kLockHeld);
        reason.holder_line = LineOfHolder(s, &Parts::wait, p.ring);
      }
      break;
    case Shape::kCall:
      if (latched && !fires(p.wait)) {
        waiting_on(WaitKind::kCallTurn);
        reason.holder_line = LineOfHolder(s, &Parts::wait, p.ring);
      }
      break;
    case Shape::kDelay:
    case Shape::kCycle:
    case Shape::kTry:
      if (fires(p.wait) && p.flag != kNone && p.extra != kNone) {
        // The counter's wVal and Inc are whole multiples of 1e-13; the
        // timer fires a fixed number of iterations after Inc passes wVal.
        const auto units = [&](Id id) {
          return static_cast<std::int64_t>(std::llround(static_cast<double>(view_.value(id) * 1e13L)));
        };
        // In the iteration after the start the count is still in Val.
        const std::int64_t count = std::max(units(p.extra), p.value == kNone ? 0 : units(p.value));
        reason.kind = WaitKind::kTimer;
        reason.iterations_left = std::max<std::int64_t>(0, count - units(p.flag) + 3);
      }
      break;
    case Shape::kPar:
      for (const auto& [latch, branch] : p.branches) {
        if (fires(latch)) continue;
        reason.kind = WaitKind::kBranches;
        if (branch != kNoStatement) reason.branch_lines.push_back(statements_[branch].line);
      }
      std::sort(reason.branch_lines.begin(), reason.branch_lines.end());
      reason.branch_lines.erase(std::unique(reason.branch_lines.begin(), reason.branch_lines.end()),
                                reason.branch_lines.end());
      break;
    case Shape::kPlain:
      break;
  }
  return reason;
}

std::string StatementTracker::Impl::Describe(StatementIndex s) const {
  if (s < 0 || s >= static_cast<int>(statements_.size())) return {};
  const Statement& statement = statements_[s];
  const WaitReason reason = WaitOf(s);
  const Parts& parts = parts_[s];
  std::string what = statement.kind;
  if (!parts.object.empty()) {
    if (parts.shape == Shape::kCall) what = "call of " + parts.object;
    if (parts.shape == Shape::kLock) what = "LOCK " + parts.object;
  }
  if (statement.kind == "function") what = "function " + FunctionNameOf(statement.block);
  switch (reason.kind) {
    case WaitKind::kNothing: return what;
    case WaitKind::kChannelEmpty: return what + " on " + reason.object + " (empty)";
    case WaitKind::kChannelFull: return what + " on " + reason.object + " (full)";
    case WaitKind::kGuardClosed: return what + " on " + reason.object + " (closed)";
    case WaitKind::kLockHeld:
      return reason.holder_line != 0
                 ? what + " held by line " + std::to_string(reason.holder_line)
                 : what + " waiting for its token";
    case WaitKind::kCallTurn:
      return reason.holder_line != 0
                 ? what + " waiting its turn, " + reason.object + " busy with line " +
                       std::to_string(reason.holder_line)
                 : what + " waiting its turn";
    case WaitKind::kTimer:
      return what + " with " + std::to_string(reason.iterations_left) +
             (reason.iterations_left == 1 ? " iteration left" : " iterations left");
    case WaitKind::kBranches:
      if (reason.branch_lines.size() == 1) {
        return what + " waiting for the branch at line " + LinesText(reason.branch_lines);
      }
      return what + " waiting for the branches at lines " + LinesText(reason.branch_lines);
  }
  return what;
}

std::vector<LineProfile> StatementTracker::Impl::Profile() const {
  std::vector<LineProfile> lines;
  for (StatementIndex s = 0; s < static_cast<int>(statements_.size()); ++s) {
    const int line = statements_[s].line;
    if (lines.empty() || lines.back().line != line) {
      LineProfile entry;
      entry.line = line;
      entry.neuron_updates =
          line < static_cast<int>(updates_of_line_.size()) ? updates_of_line_[line] : 0;
      lines.push_back(entry);
    }
    LineProfile& entry = lines.back();
    entry.starts += starts_[s];
    entry.running_iterations += running_iterations_[s];
    if (since_[s] != 0) entry.running_iterations += iteration_ - since_[s] + 1;
    if (first_start_[s] != 0 && (entry.first_start == 0 || first_start_[s] < entry.first_start)) {
      entry.first_start = first_start_[s];
    }
    entry.last_end = std::max(entry.last_end, last_end_[s]);
  }
  return lines;
}

// --- the tracker ---------------------------------------------------------------------

StatementTracker::StatementTracker(Net& net) : impl_(std::make_unique<Impl>(net)) {}
StatementTracker::~StatementTracker() = default;

void StatementTracker::RunStarted(int iteration) { impl_->RunStarted(iteration); }
void StatementTracker::Stepped(int iteration) { impl_->Stepped(iteration); }
void StatementTracker::Skipped(int iterations) { impl_->Skipped(iterations); }
void StatementTracker::set_profiling(bool on) { impl_->profiling_ = on; }
bool StatementTracker::profiling() const { return impl_->profiling_; }

const std::vector<Statement>& StatementTracker::statements() const { return impl_->statements_; }

std::vector<StatementIndex> StatementTracker::StatementsOnLine(int line) const {
  std::vector<StatementIndex> on_line;
  const auto& all = impl_->statements_;
  const auto first = std::lower_bound(all.begin(), all.end(), line,
                                      [](const Statement& s, int l) { return s.line < l; });
  for (auto it = first; it != all.end() && it->line == line; ++it) {
    on_line.push_back(static_cast<int>(it - all.begin()));
  }
  return on_line;
}

const std::vector<StatementEvent>& StatementTracker::events() const { return impl_->events_; }
std::vector<RunningStatement> StatementTracker::Running() const { return impl_->Running(); }

bool StatementTracker::IsRunning(StatementIndex statement) const {
  return statement >= 0 && statement < static_cast<int>(impl_->since_.size()) &&
         impl_->since_[statement] != 0;
}

std::vector<int> StatementTracker::RunningLines() const {
  std::vector<int> lines;
  for (const StatementIndex s : impl_->running_) lines.push_back(impl_->statements_[s].line);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

WaitReason StatementTracker::WaitOf(StatementIndex statement) const {
  return impl_->WaitOf(statement);
}

std::string StatementTracker::Describe(StatementIndex statement) const {
  return impl_->Describe(statement);
}

std::string StatementTracker::DescribeRunning(const RunningStatement& running) const {
  if (running.statement < 0 || running.statement >= static_cast<int>(impl_->statements_.size())) {
    return {};
  }
  return "line " + std::to_string(impl_->statements_[running.statement].line) + ": " +
         Describe(running.statement) + " since iteration " + std::to_string(running.since);
}

std::vector<std::string> StatementTracker::WhyLines() const {
  std::vector<std::string> lines;
  for (const RunningStatement& running : Running()) lines.push_back(DescribeRunning(running));
  return lines;
}

int StatementTracker::iteration() const { return impl_->iteration_; }
std::vector<LineProfile> StatementTracker::Profile() const { return impl_->Profile(); }

}  // namespace veldor
