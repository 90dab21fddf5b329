// WaveformPanel: the values of watched neurons over the iterations of a
// run, drawn as traces one above the other in rows that scroll when there
// are more than the panel has room for. A neuron that has only ever been 0
// or 1 is drawn as a digital trace (a high and a low line with its
// transitions); any other as a line between the lowest and the highest
// value in view, with that range's ends as its scale. Integer and real
// variables can be shown decoded, by the values they carry. A cursor
// follows the mouse over the traces, or stays where it was clicked, and
// reads every trace's value at its iteration.
//
// Recording and drawing are apart: record() is called by the session after
// every iteration and only copies the watched values into ring buffers;
// updatePlot(), called between the slices of a run, repaints. So a run pays
// for what is watched, not for the drawing.
#ifndef VELDOR_WORKBENCH_WAVEFORM_PANEL_H_
#define VELDOR_WORKBENCH_WAVEFORM_PANEL_H_

#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/net.h"
#include "frontend/compiler.h"
#include "symbols/value_type.h"

class QCheckBox;
class QLabel;
class QScrollArea;
class QScrollBar;

namespace veldor {

class Session;

// The last kCapacity iterations of the watched neurons. Every trace holds
// one value per recorded iteration; a trace watched after the recording
// began holds NaN for the iterations before.
class WaveformRecording {
 public:
  // At least 10^5 iterations, a power of two for the ring's arithmetic.
  static constexpr std::size_t kCapacity = std::size_t{1} << 17;

  struct Trace {
    std::string name;
    // The neuron's place in the net's list (from 1); 0 when the net has no
    // neuron of the name, and the trace records NaN.
    int index = 0;
    std::vector<double> values;  // kCapacity slots, a ring
    // Every recorded value was 0 or 1.
    bool binary = true;
    // What the neuron's value carries (session/neuron_coding.h): an
    // integer, a real or a boolean of the program's, kOther for circuitry
    // and channels of unknown content. Found when the trace is bound to a
    // net, not at every paint.
    ValueType content = ValueType::kOther;
    // Whether the decoded view shows the trace by the number it carries.
    bool decodable() const {
      return content == ValueType::kInteger || content == ValueType::kReal;
    }
  };

  // Adds a trace for |name| unless there is one; returns whether it added.
  // |variables| are the program's, for what its channels carry.
  bool Watch(const std::string& name, const Net& net,
             const std::vector<ProgramVariable>& variables = {});
  // Returns whether there was a trace of the name.
  bool Unwatch(const std::string& name);
  bool Watching(const std::string& name) const;

  // Finds every trace's neuron in |net| again, when the net may have been
  // rebuilt. Costs a walk over the net only when a trace's neuron moved.
  void Bind(const Net& net, const std::vector<ProgramVariable>& variables = {});
  // Stops watching the neurons that the net bound last has no neuron for;
  // returns their names, in the traces' order.
  std::vector<std::string> DropUnbound();
  // Forgets all recorded iterations; the traces stay watched.
  void Clear();
  // Appends the watched neurons' values of the iteration |counter|,
  // dropping the oldest iteration once kCapacity are kept.
  void Record(const Net& net, int counter);

  const std::vector<Trace>& traces() const { return traces_; }
  // The position of the iteration |counter|; none when it is not kept.
  std::optional<std::size_t> PositionOf(int counter) const;
  // Recorded iterations, at most kCapacity; position 0 is the oldest.
  std::size_t size() const { return count_; }
  int CounterAt(std::size_t position) const { return counters_[Slot(position)]; }
  double ValueAt(const Trace& trace, std::size_t position) const {
    return trace.values[Slot(position)];
  }

 private:
  std::size_t Slot(std::size_t position) const {
    return (head_ + kCapacity - count_ + position) & (kCapacity - 1);
  }
  static int IndexIn(const Net& net, const std::string& name);

  std::vector<Trace> traces_;
  std::vector<int> counters_;
  std::size_t head_ = 0;   // the slot the next iteration goes to
  std::size_t count_ = 0;
};

class WaveformView;

class WaveformPanel : public QWidget {
  Q_OBJECT

 public:
  explicit WaveformPanel(Session& session, QWidget* parent = nullptr);
  ~WaveformPanel() override;

  const WaveformRecording& recording() const { return recording_; }
  QStringList watchedNames() const;
  bool watching(const QString& name) const;
  // Whether integer and real variables are drawn by the values they carry.
  bool decoded() const;
  void setDecoded(bool on);

  // The iterations shown, as positions in the recording: the first one and
  // how many. While the view follows the run it shows the newest ones.
  double viewStart() const;
  double viewSpan() const;
  bool followsRun() const;

  // The row that draws the trace of |name|, in the coordinates of the
  // traces' widget (the scroll area's "WaveformRows" widget); empty when
  // |name| is not watched.
  QRect traceRect(const QString& name) const;

  // Appends the iteration |counter| to the recording. Called by the session
  // after every iteration; touches no widget.
  void record(int counter);

  // Where the trace of |name| draws the value of the recorded iteration at
  // |position|, in the traces' widget: x in the middle of the iteration's
  // step, y on the trace's value axis. None where it draws no value.
  std::optional<QPoint> tracePoint(const QString& name, std::size_t position) const;
  // The scale of the value axis of |name|'s trace: the highest and the
  // lowest value in view, as drawn at its top and bottom; empty for a
  // digital trace.
  QStringList axisLabels(const QString& name) const;
  // The cursor: the iteration under the mouse over the traces, or else the
  // one last clicked; none before either.
  std::optional<int> cursorIteration() const;
  // "Iteration 37: VARIMn0:sum = 1, Mn0Out = 0": each trace's value at the
  // cursor, decoded where the view is; empty without a cursor.
  QString cursorText() const;

 public slots:
  // Watching a neuron brings its row into view.
  void watch(const QString& name);
  void unwatch(const QString& name);
  // Scrolls the rows so that the trace of |name| is in view.
  void showTrace(const QString& name);
  // Compile and Reset start the recording afresh.
  void clearRecording();
  // Before a run: the net may be another one since the last.
  void bindToNet();
  // After a compile: stops watching the names the new net lacks, and
  // names them in the panel's status line until the watch list changes
  // again. Returns them.
  QStringList dropUnbound();
  // Brings the traces and the scroll bar up to date with the recording.
  void updatePlot();
  // Shows the whole recording; the view follows the run again.
  void zoomToFit();
  // Keeps the cursor at the iteration |counter|, as a click there does.
  void pinCursor(int counter);

 signals:
  void watchedChanged();

 private:
  void updateScrollBar();
  void updateStatus();
  void updateCursorText();
  const WaveformRecording::Trace* traceNamed(const QString& name) const;

  Session& session_;
  WaveformRecording recording_;
  WaveformView* view_ = nullptr;
  QScrollArea* rows_ = nullptr;
  QScrollBar* scroll_bar_ = nullptr;
  QCheckBox* decoded_box_ = nullptr;
  QLabel* status_label_ = nullptr;
  QLabel* cursor_label_ = nullptr;
  bool updating_scroll_bar_ = false;
  // The watches the last compile dropped, as the status line names them.
  QString dropped_note_;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_WAVEFORM_PANEL_H_
