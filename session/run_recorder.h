// RunRecorder: what a run writes as it goes, a CSV trace (session/csv_trace.h)
// and a Value Change Dump (session/vcd_writer.h) of the same columns, the
// neurons watched or, with none watched, every neuron in list order.
// veldorc run --trace and --vcd write theirs through it.
//
// A row is written each time the session reaches an iteration (the
// observer Observers() gives), reading no names: the watched neurons are
// held by slot, and a trace of every neuron reads the net's values where
// they are. A dump of every neuron with no trace beside it follows the
// net's change journal, so that each row costs what changed rather than
// the size of the net.
#ifndef VELDOR_SESSION_RUN_RECORDER_H_
#define VELDOR_SESSION_RUN_RECORDER_H_

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/extended.h"
#include "engine/net.h"
#include "session/csv_trace.h"
#include "session/held_neuron.h"
#include "session/session.h"
#include "session/vcd_writer.h"

namespace veldor {

class RunRecorder {
 public:
  // Where the two go; either may be null, and then it is not written.
  struct Outputs {
    std::ostream* csv = nullptr;
    std::ostream* vcd = nullptr;
  };

  // Columns for |watch| (by name; a missing one reads -255), or every
  // neuron of |net| when |watch| is empty. Writes the headers at once: the
  // dump's with |date| and the module |scope|, and the values the columns
  // hold now as its start. |net| must outlive the recorder.
  RunRecorder(Net& net, const std::vector<std::string>& watch, Outputs outputs,
              std::string_view date, std::string_view scope);
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  const std::vector<std::string>& names() const { return names_; }
  // The columns' values now.
  std::vector<extended> Values() const;

  // The observers that write a row at each iteration the session reaches;
  // empty when nothing is written. The recorder must outlive their use.
  SessionObservers Observers();

  // The row of |iteration|, as the observer writes it.
  void Iteration(int iteration);

  // Ends the dump at |iteration|, the last the run reached.
  void End(int iteration);

 private:
  void Read(std::vector<extended>* values) const;

  Net& net_;
  std::vector<HeldNeuron> watched_;  // empty: every neuron
  std::vector<std::string> names_;
  std::optional<CsvTraceWriter> csv_;
  std::optional<VcdWriter> vcd_;
  bool journal_ = false;  // the dump follows the change journal
  std::vector<extended> values_;
  std::vector<int> positions_;
  std::vector<std::size_t> candidates_;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_RUN_RECORDER_H_
