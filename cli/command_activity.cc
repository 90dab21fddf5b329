#include "cli/command_activity.h"

#include <exception>
#include <utility>

namespace veldor {

void Activity::Begin(Phase phase, std::string file) {
  phase_ = phase;
  file_ = std::move(file);
}

void Activity::Note(int neurons, int iteration) {
  neurons_ = neurons;
  iteration_ = iteration;
}

std::string Activity::OutOfMemoryMessage() const {
  const std::string neurons = std::to_string(neurons_) + " neurons";
  std::string doing;
  switch (phase_) {
    case Phase::kStarting:
      doing = "starting";
      break;
    case Phase::kReading:
      doing = "reading '" + file_ + "'";
      break;
    case Phase::kCompiling:
      doing = "compiling (" + neurons + " so far)";
      break;
    case Phase::kRunning:
      doing = "running (" + neurons + ", iteration " + std::to_string(iteration_) + ")";
      break;
    case Phase::kCounting:
      doing = "counting the costs (" + neurons + ")";
      break;
    case Phase::kExporting:
      doing = "writing the export (" + neurons + ")";
      break;
    case Phase::kCalculating:
      doing = "calculating";
      break;
  }
  return "veldorc: out of memory while " + doing;
}

SessionWatch::SessionWatch(Activity& activity, const Session& session)
    : activity_(activity), session_(session), exceptions_(std::uncaught_exceptions()) {}

SessionWatch::~SessionWatch() {
  if (std::uncaught_exceptions() > exceptions_) {
    activity_.Note(session_.net().neuron_count(), session_.iteration());
  }
}

}  // namespace veldor
