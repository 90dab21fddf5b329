// The statements of a running program: which are running, since when, and
// what each waits for. A statement is the block one process construct made
// for one source line (a SEQ, a RECEIVE, a call, ...; expressions and the
// program's own root block are not statements). It
//
//   starts when its In fires (rises to 1),
//   ends when its Out fires,
//   is cut when the Reset of the scope it lies in fires (a reset of an
//   enclosing scope spreads down to it one scope per iteration),
//
// and between a start and its end or cut it is running. A block started
// again before it ended (a loop body, a RETRY) counts every start; it stays
// one running statement, running since its latest start.
//
// The tracker learns what a step changed from the net (the slots whose
// values changed), never by reading every neuron, so following a run costs
// a small share of an active step. A tracker nobody made costs nothing.
//
// What a statement waits for is read from its block's neurons when asked
// (WaitOf), not kept up to date.
#ifndef VELDOR_SESSION_STATEMENT_TRACKER_H_
#define VELDOR_SESSION_STATEMENT_TRACKER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net.h"

namespace veldor {

// A statement's place in StatementTracker::statements().
using StatementIndex = int;
inline constexpr StatementIndex kNoStatement = -1;

// One statement of the compiled program.
struct Statement {
  std::string block;  // its block prefix: "RECV3", "SEQ1", "CALL2", "FI:f"
  std::string kind;   // its construct in words: "RECEIVE", "SEQ", "call", ...
  int line = 0;       // the source line that made it; 0 when unknown
  // How many scopes enclose it (their Reset reaches it one level at a time);
  // 0 for a statement directly in the program or a function block.
  int depth = 0;
};

// What a running statement waits for, where its construct tells.
enum class WaitKind {
  kNothing,       // it is not held up by anything its construct tells
  kChannelEmpty,  // a RECEIVE on an empty channel (object: the channel)
  kChannelFull,   // a SEND on a full channel (object: the channel)
  kGuardClosed,   // a WAIT on a guard whose process runs (object: the guard)
  kLockHeld,      // a LOCK whose token is elsewhere (object: the lock's
                  // name; holder_line: the LOCK that holds it, 0 when none)
  kCallTurn,      // a call waiting its turn on its function's ring (object:
                  // the function; holder_line: the call being served, 0
                  // when none)
  kTimer,         // a DELAY, CYCLE or TRY counting (iterations_left)
  kBranches,      // a PAR whose branches have not all finished
                  // (branch_lines: the lines of those still running)
};

struct WaitReason {
  WaitKind kind = WaitKind::kNothing;
  std::string object;  // the channel, guard, lock or function as written
  int holder_line = 0;
  std::int64_t iterations_left = -1;  // kTimer only; -1 otherwise
  std::vector<int> branch_lines;      // kBranches only, ascending
  bool operator==(const WaitReason&) const = default;
};

enum class StatementEventKind { kStarted, kEnded, kCut };

// Something that happened to a statement in an iteration.
struct StatementEvent {
  StatementEventKind kind = StatementEventKind::kStarted;
  StatementIndex statement = kNoStatement;
  int iteration = 0;
  bool operator==(const StatementEvent&) const = default;
};

// A statement that is running now.
struct RunningStatement {
  StatementIndex statement = kNoStatement;
  int since = 0;  // the iteration of its latest start
  bool operator==(const RunningStatement&) const = default;
};

// What the statements of one source line did in a run.
struct LineProfile {
  int line = 0;
  std::int64_t starts = 0;
  // The iterations its statements were running, summed over its statements
  // and their runs: a run from a start at s to an end (or cut) at e counts
  // e - s; one still running at iteration t counts t - s + 1.
  std::int64_t running_iterations = 0;
  int first_start = 0;  // 0 when it never started
  int last_end = 0;     // 0 when it never ended
  // Neurons of the line that the steps recomputed, summed over the steps
  // (an active step recomputes only some; a dense one all).
  std::int64_t neuron_updates = 0;
  bool operator==(const LineProfile&) const = default;
};

class StatementTracker {
 public:
  // Reads the statements of the compiled |net|, which must outlive the
  // tracker; the net's shape must not change while it is attached (a new
  // compile makes a new tracker). Nothing is running until RunStarted.
  explicit StatementTracker(Net& net);
  ~StatementTracker();
  StatementTracker(const StatementTracker&) = delete;
  StatementTracker& operator=(const StatementTracker&) = delete;

  // --- what the run tells it --------------------------------------------------

  // A run has begun: the values were reset and the start neuron set; the
  // counter is |iteration| (1). Forgets the last run, profile included.
  void RunStarted(int iteration);
  // A step has been made; the counter is now |iteration|. The events of
  // this iteration replace those of the last call (events()).
  void Stepped(int iteration);
  // |iterations| quiet iterations went by with no value changed (the
  // counter moved on without steps): no events.
  void Skipped(int iterations);

  // Counts the neurons every step recomputes, by line (Profile). Off at
  // start; costs a pass over the recomputed neurons per step while on.
  void set_profiling(bool on);
  bool profiling() const;

  // --- what it knows ------------------------------------------------------------

  // Every statement, by source line and then in the order of their blocks
  // in the net.
  const std::vector<Statement>& statements() const;
  // The statements of |line|, in the order of statements().
  std::vector<StatementIndex> StatementsOnLine(int line) const;

  // The events of the last RunStarted or Stepped, starts first, then ends,
  // then cuts, each by statement.
  const std::vector<StatementEvent>& events() const;

  // The running statements, innermost first: latest start first, and for
  // one start the more deeply nested first.
  std::vector<RunningStatement> Running() const;
  bool IsRunning(StatementIndex statement) const;
  // The lines with a running statement, ascending.
  std::vector<int> RunningLines() const;

  // What |statement| waits for, read from its neurons now.
  WaitReason WaitOf(StatementIndex statement) const;
  // The statement and its wait in words: "RECEIVE on IN1 (empty)", "LOCK m
  // held by line 19", "PAR waiting for the branches at lines 4, 9", "DELAY
  // with 3 iterations left", "SEQ".
  std::string Describe(StatementIndex statement) const;
  // One running statement as a line of "why does my program never end?":
  // "line 12: RECEIVE on IN1 (empty) since iteration 40".
  std::string DescribeRunning(const RunningStatement& running) const;
  // DescribeRunning of every running statement, innermost first.
  std::vector<std::string> WhyLines() const;

  // The counter as the tracker last heard of it (0 before a run).
  int iteration() const;

  // The profile of the run so far, one entry per line that has a
  // statement, by line.
  std::vector<LineProfile> Profile() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_STATEMENT_TRACKER_H_
