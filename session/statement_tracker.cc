#include "session/statement_tracker.h"

namespace veldor {

class StatementTracker::Impl {
 public:
  explicit Impl(Net& net) : net(net) {}
  Net& net;
  std::vector<Statement> statements;
  std::vector<StatementEvent> events;
  bool profiling = false;
  int iteration = 0;
};

StatementTracker::StatementTracker(Net& net) : impl_(std::make_unique<Impl>(net)) {}
StatementTracker::~StatementTracker() = default;

void StatementTracker::RunStarted(int iteration) { impl_->iteration = iteration; }
void StatementTracker::Stepped(int iteration) { impl_->iteration = iteration; }
void StatementTracker::Skipped(int iterations) { impl_->iteration += iterations; }
void StatementTracker::set_profiling(bool on) { impl_->profiling = on; }
bool StatementTracker::profiling() const { return impl_->profiling; }
const std::vector<Statement>& StatementTracker::statements() const { return impl_->statements; }
std::vector<StatementIndex> StatementTracker::StatementsOnLine(int) const { return {}; }
const std::vector<StatementEvent>& StatementTracker::events() const { return impl_->events; }
std::vector<RunningStatement> StatementTracker::Running() const { return {}; }
bool StatementTracker::IsRunning(StatementIndex) const { return false; }
std::vector<int> StatementTracker::RunningLines() const { return {}; }
WaitReason StatementTracker::WaitOf(StatementIndex) const { return {}; }
std::string StatementTracker::Describe(StatementIndex) const { return {}; }
std::string StatementTracker::DescribeRunning(const RunningStatement&) const { return {}; }
std::vector<std::string> StatementTracker::WhyLines() const { return {}; }
int StatementTracker::iteration() const { return impl_->iteration; }
std::vector<LineProfile> StatementTracker::Profile() const { return {}; }

}  // namespace veldor
