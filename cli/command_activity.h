// What a veldorc command is doing, so that running out of memory ends with
// a message that says where it happened rather than an abort:
// "veldorc: out of memory while compiling (131072 neurons so far)".
//
// The command marks each phase it enters; a SessionWatch, declared right
// after the command's session, notes the size of the net and the iteration
// while the exception unwinds, before the session is gone.
#ifndef VELDOR_CLI_COMMAND_ACTIVITY_H_
#define VELDOR_CLI_COMMAND_ACTIVITY_H_

#include <string>

#include "session/session.h"

namespace veldor {

class Activity {
 public:
  enum class Phase {
    kStarting,     // the command line
    kReading,      // the program file
    kCompiling,    // and, for equations, the listing
    kRunning,      // the run with its traces
    kCounting,     // the cost table
    kExporting,    // the export
    kCalculating,  // calc
  };

  // |file| names what kReading reads.
  void Begin(Phase phase, std::string file = "");

  // How far the session had got.
  void Note(int neurons, int iteration);

  // "veldorc: out of memory while " and what the phase was doing:
  // "starting", "reading 'p.net'", "compiling (N neurons so far)", "running
  // (N neurons, iteration I)", "counting the costs (N neurons)", "writing
  // the export (N neurons)", "calculating".
  std::string OutOfMemoryMessage() const;

 private:
  Phase phase_ = Phase::kStarting;
  std::string file_;
  int neurons_ = 0;
  int iteration_ = 0;
};

class SessionWatch {
 public:
  SessionWatch(Activity& activity, const Session& session);
  // Notes the session's neurons and iteration in the activity when an
  // exception is passing.
  ~SessionWatch();
  SessionWatch(const SessionWatch&) = delete;
  SessionWatch& operator=(const SessionWatch&) = delete;

 private:
  Activity& activity_;
  const Session& session_;
  int exceptions_;  // those in flight when the watch began
};

}  // namespace veldor

#endif  // VELDOR_CLI_COMMAND_ACTIVITY_H_
