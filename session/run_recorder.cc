#include "session/run_recorder.h"

#include "engine/net_view.h"

namespace veldor {

RunRecorder::RunRecorder(Net& net, const std::vector<std::string>& watch, Outputs outputs,
                         std::string_view date, std::string_view scope)
    : net_(net) {
  if (!watch.empty()) {
    names_ = watch;
    for (const std::string& name : watch) watched_.emplace_back(name);
  } else {
    for (int i = 1; i <= net.neuron_count(); ++i) names_.push_back(net.NeuronAt(i).name);
  }
  if (outputs.csv) csv_.emplace(*outputs.csv, names_);
  if (outputs.vcd) vcd_.emplace(*outputs.vcd, date, scope, names_, Values());
  journal_ = vcd_ && !csv_ && watched_.empty();
  if (journal_) net_.set_change_journal(true);
}

RunRecorder::~RunRecorder() {
  if (journal_) net_.set_change_journal(false);
}

std::vector<extended> RunRecorder::Values() const {
  std::vector<extended> values;
  Read(&values);
  return values;
}

void RunRecorder::Read(std::vector<extended>* values) const {
  if (watched_.empty()) return net_.ValuesInOrder(values);
  values->resize(watched_.size());
  for (std::size_t i = 0; i < watched_.size(); ++i) (*values)[i] = watched_[i].Value(net_);
}

SessionObservers RunRecorder::Observers() {
  SessionObservers observers;
  if (csv_ || vcd_) observers.iteration_reached = [this](int counter) { Iteration(counter); };
  return observers;
}

void RunRecorder::Iteration(int iteration) {
  if (journal_ && net_.TakeChanges(&positions_)) {
    candidates_.clear();
    values_.clear();
    for (const int position : positions_) {
      candidates_.push_back(static_cast<std::size_t>(position - 1));  // variables from 0
      values_.push_back(net_.ValueAt(position));
    }
    vcd_->IterationOf(iteration, candidates_, values_);
    return;
  }
  if (!vcd_ && watched_.empty()) {
    // The whole net in list order, read where it is.
    const NetView view(net_);
    const std::vector<NetView::Id>& order = view.order();
    csv_->Iteration(iteration, order.size(),
                    [&view, &order](std::size_t i) { return view.value(order[i]); });
    return;
  }
  Read(&values_);
  if (csv_) csv_->Iteration(iteration, values_);
  if (vcd_) vcd_->Iteration(iteration, values_);
}

void RunRecorder::End(int iteration) {
  if (vcd_) vcd_->End(iteration);
}

}  // namespace veldor
