// CircuitRegistry: the counts that circuits need while they are built,
// kept beside the net rather than in it. A PAR numbers its branches' join
// latches, a CHOOSE its alternatives' entries, a token ring its slots; the
// neurons these counts decide (a PAR's Wait, a CHOOSE's entries) get their
// final biases when their block closes, so no neuron's bias ever serves as
// a counter.
#ifndef VELDOR_GENERATE_CIRCUIT_REGISTRY_H_
#define VELDOR_GENERATE_CIRCUIT_REGISTRY_H_

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace veldor {

// The branches each open PAR has, the alternatives each open CHOOSE has,
// and the slots of every token ring (one per lock name, one per function),
// by the block's prefix or the ring's name.
class CircuitRegistry {
 public:
  // Counts one more branch of |par| and gives its number (from 1).
  std::int64_t AddBranch(const std::string& par) { return ++branches_[par]; }
  std::int64_t BranchesOf(const std::string& par) const { return CountOf(branches_, par); }
  void ClosePar(const std::string& par) { branches_.erase(par); }

  void OpenChoose(const std::string& choose) { alternatives_[choose] = 0; }
  bool IsOpenChoose(const std::string& choose) const { return alternatives_.count(choose) > 0; }
  // Counts one more alternative of |choose| and gives its number (from 1).
  std::int64_t AddAlternative(const std::string& choose) { return ++alternatives_[choose]; }
  std::int64_t AlternativesOf(const std::string& choose) const {
    return CountOf(alternatives_, choose);
  }
  void CloseChoose(const std::string& choose) { alternatives_.erase(choose); }

  // Counts one more slot of the ring |ring| and gives its number (from 1).
  std::int64_t AddSlot(const std::string& ring);
  std::int64_t SlotsOf(const std::string& ring) const { return CountOf(slots_, ring); }
  // The rings in the order they were first given a slot.
  const std::vector<std::string>& rings() const { return rings_; }

  // A SEQ or PAR that its scope's In starts directly, with no block between
  // (its scope's first statement, or a PAR's branch). A scope restarted by
  // RETRY restarts these in a chain, each one iteration after its scope.
  struct StartedAtOnce {
    std::string block;
    bool is_par = false;
    bool restart_mended = false;
  };
  void AddStartedAtOnce(const std::string& scope, const std::string& block, bool is_par) {
    started_at_once_[scope].push_back({block, is_par, false});
  }
  // The blocks |scope| starts at once, for RETRY to mend their restart.
  std::vector<StartedAtOnce>* StartedAtOnceBy(const std::string& scope) {
    const auto it = started_at_once_.find(scope);
    return it == started_at_once_.end() ? nullptr : &it->second;
  }

  // A CYCLE and the block it starts ("" for none): a TRY around it must
  // stop its count, since it has no Reset of its own.
  void NoteCycle(const std::string& cycle, const std::string& body) { cycles_[cycle] = body; }
  // The body of the CYCLE |block|, or null when |block| is no CYCLE.
  const std::string* CycleBodyOf(const std::string& block) const {
    const auto it = cycles_.find(block);
    return it == cycles_.end() ? nullptr : &it->second;
  }

  void Clear();

  // The open PARs and CHOOSEs with their counts, in no particular order.
  const std::unordered_map<std::string, std::int64_t>& open_pars() const { return branches_; }
  const std::unordered_map<std::string, std::int64_t>& open_chooses() const {
    return alternatives_;
  }

 private:
  static std::int64_t CountOf(const std::unordered_map<std::string, std::int64_t>& counts,
                              const std::string& key) {
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
  }
  std::unordered_map<std::string, std::int64_t> branches_;
  std::unordered_map<std::string, std::int64_t> alternatives_;
  std::unordered_map<std::string, std::int64_t> slots_;
  std::vector<std::string> rings_;
  std::unordered_map<std::string, std::vector<StartedAtOnce>> started_at_once_;
  std::unordered_map<std::string, std::string> cycles_;
};

}  // namespace veldor

#endif  // VELDOR_GENERATE_CIRCUIT_REGISTRY_H_
