#include "workbench/waveform_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "engine/codes.h"
#include "session/session.h"

namespace veldor {

namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// The traces' look follows the usual waveform viewers: light lines on a
// dark ground, digital traces in green.
const QColor kGround(16, 16, 16);
const QColor kLabelGround(40, 40, 44);
const QColor kGrid(60, 60, 60);
const QColor kDigital(0, 220, 0);
const QColor kAnalog(255, 210, 60);
const QColor kText(230, 230, 230);

constexpr int kLabelWidth = 170;
constexpr int kRulerHeight = 20;
constexpr int kDigitalRowHeight = 28;
constexpr int kAnalogRowHeight = 56;
constexpr double kFewestShown = 8;

enum class Coding { kRaw, kInteger, kReal };

Coding CodingOf(const std::string& name) {
  if (name.rfind("VARI", 0) == 0) return Coding::kInteger;
  if (name.rfind("VARR", 0) == 0) return Coding::kReal;
  return Coding::kRaw;
}

double Decoded(double code, Coding coding) {
  if (std::isnan(code)) return code;
  switch (coding) {
    case Coding::kInteger: {
      const std::optional<int64_t> n = DecodeInt(static_cast<extended>(code));
      return n ? static_cast<double>(*n) : kNoValue;
    }
    case Coding::kReal:
      return static_cast<double>(DecodeReal(static_cast<extended>(code)));
    case Coding::kRaw:
      break;
  }
  return code;
}

// A step for the ruler's marks: 1, 2 or 5 times a power of ten, the
// smallest that leaves |least| pixels between marks.
double RulerStep(double pixels_per_iteration, double least) {
  double step = 1;
  while (step * pixels_per_iteration < least) {
    const double next_two = step * 2, next_five = step * 5, next_ten = step * 10;
    if (next_two * pixels_per_iteration >= least) return next_two;
    if (next_five * pixels_per_iteration >= least) return next_five;
    step = next_ten;
  }
  return step;
}

}  // namespace

// --- the recording -------------------------------------------------------------------

int WaveformRecording::IndexIn(const Net& net, const std::string& name) {
  for (int i = 1; i <= net.neuron_count(); ++i)
    if (net.NeuronAt(i).name == name) return i;
  return 0;
}

bool WaveformRecording::Watch(const std::string& name, const Net& net) {
  if (Watching(name)) return false;
  if (counters_.empty()) counters_.assign(kCapacity, 0);
  Trace trace;
  trace.name = name;
  trace.index = IndexIn(net, name);
  trace.values.assign(kCapacity, kNoValue);
  traces_.push_back(std::move(trace));
  return true;
}

bool WaveformRecording::Unwatch(const std::string& name) {
  const auto found = std::find_if(traces_.begin(), traces_.end(),
                                  [&](const Trace& t) { return t.name == name; });
  if (found == traces_.end()) return false;
  traces_.erase(found);
  return true;
}

bool WaveformRecording::Watching(const std::string& name) const {
  return std::any_of(traces_.begin(), traces_.end(),
                     [&](const Trace& t) { return t.name == name; });
}

void WaveformRecording::Bind(const Net& net) {
  for (Trace& trace : traces_) {
    const bool in_place = trace.index > 0 && trace.index <= net.neuron_count() &&
                          net.NeuronAt(trace.index).name == trace.name;
    if (!in_place) trace.index = IndexIn(net, trace.name);
  }
}

void WaveformRecording::Clear() {
  head_ = 0;
  count_ = 0;
  for (Trace& trace : traces_) trace.binary = true;
}

void WaveformRecording::Record(const Net& net, int counter) {
  if (traces_.empty()) return;
  counters_[head_] = counter;
  for (Trace& trace : traces_) {
    if (trace.index == 0) {
      trace.values[head_] = kNoValue;
      continue;
    }
    const double value = static_cast<double>(net.ValueAt(trace.index));
    trace.values[head_] = value;
    if (value != 0 && value != 1) trace.binary = false;
  }
  head_ = (head_ + 1) & (kCapacity - 1);
  if (count_ < kCapacity) ++count_;
}

// --- the traces ----------------------------------------------------------------------

// The drawing of the traces: a ruler of iteration counters on top, one row
// per trace with its name and the value at the view's right end on the
// left. The wheel zooms about the mouse; the panel's scroll bar moves.
class WaveformView : public QWidget {
 public:
  WaveformView(const WaveformRecording& recording, QWidget* parent)
      : QWidget(parent), recording_(recording) {
    setObjectName("WaveformView");
    setMinimumHeight(kRulerHeight + kAnalogRowHeight);
    setToolTip(tr("Wheel: zoom about the mouse; the scroll bar moves over the iterations"));
  }

  double start() const { return follows_ ? std::max(0.0, total() - span()) : start_; }
  double span() const { return std::min(span_, std::max(total(), kFewestShown)); }
  bool follows() const { return follows_; }
  bool decoded = false;

  // Shows |span| iterations from |start|; reaching the end follows the run.
  void show(double start, double span) {
    span_ = std::clamp(span, kFewestShown, double(WaveformRecording::kCapacity));
    start_ = std::clamp(start, 0.0, std::max(0.0, total() - this->span()));
    follows_ = start_ + this->span() >= total();
    update();
  }
  void fit() {
    span_ = std::max(total(), kFewestShown);
    start_ = 0;
    follows_ = true;
    update();
  }
  // The recording was cleared: show its start again.
  void restart() { start_ = 0; follows_ = true; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  double total() const { return static_cast<double>(recording_.size()); }
  int plotWidth() const { return std::max(1, width() - kLabelWidth); }
  bool digital(const WaveformRecording::Trace& trace) const {
    return trace.binary && !(decoded && CodingOf(trace.name) != Coding::kRaw);
  }
  double valueAt(const WaveformRecording::Trace& trace, std::size_t position) const {
    const double raw = recording_.ValueAt(trace, position);
    return decoded ? Decoded(raw, CodingOf(trace.name)) : raw;
  }
  void paintRuler(QPainter& painter, double first, double count);
  void paintTrace(QPainter& painter, const WaveformRecording::Trace& trace, int top,
                  int height, double first, double count);

  const WaveformRecording& recording_;
  double start_ = 0;
  double span_ = 1000;
  bool follows_ = true;
};

void WaveformView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kGround);
  painter.fillRect(0, 0, kLabelWidth, height(), kLabelGround);
  const double first = start();
  const double count = span();
  paintRuler(painter, first, count);
  if (recording_.traces().empty()) {
    painter.setPen(kText);
    painter.drawText(rect().adjusted(kLabelWidth + 8, kRulerHeight, 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     tr("No neuron watched: choose \"Watch in Waveform\" in the "
                        "neuron list's context menu."));
    return;
  }
  int top = kRulerHeight;
  for (const WaveformRecording::Trace& trace : recording_.traces()) {
    const int row = digital(trace) ? kDigitalRowHeight : kAnalogRowHeight;
    paintTrace(painter, trace, top, row, first, count);
    top += row;
    painter.setPen(kGrid);
    painter.drawLine(0, top - 1, width(), top - 1);
  }
}

void WaveformView::paintRuler(QPainter& painter, double first, double count) {
  painter.setPen(kGrid);
  painter.drawLine(0, kRulerHeight - 1, width(), kRulerHeight - 1);
  if (recording_.size() == 0) return;
  const double scale = plotWidth() / count;
  const double step = RulerStep(scale, 90);
  painter.setPen(kText);
  painter.drawText(QRect(4, 0, kLabelWidth - 8, kRulerHeight), Qt::AlignVCenter,
                   tr("Iteration"));
  for (double mark = std::ceil(first / step) * step; mark < first + count; mark += step) {
    const auto position = static_cast<std::size_t>(mark);
    if (position >= recording_.size()) break;
    const int x = kLabelWidth + static_cast<int>((mark - first) * scale);
    painter.setPen(kGrid);
    painter.drawLine(x, kRulerHeight - 5, x, height());
    painter.setPen(kText);
    painter.drawText(x + 3, kRulerHeight - 6, QString::number(recording_.CounterAt(position)));
  }
}

// One point per pixel column at most: a column that covers many iterations
// is drawn as a vertical line between their lowest and highest value, which
// keeps the cost of a paint to the iterations in view and the look of a
// busy digital trace as a solid band.
void WaveformView::paintTrace(QPainter& painter, const WaveformRecording::Trace& trace,
                              int top, int height, double first, double count) {
  const auto begin = static_cast<std::size_t>(std::max(0.0, std::floor(first)));
  const std::size_t end =
      std::min(recording_.size(), static_cast<std::size_t>(std::ceil(first + count)) + 1);
  const bool is_digital = digital(trace);
  double low = 0, high = 1;
  if (!is_digital) {
    low = std::numeric_limits<double>::infinity();
    high = -low;
    for (std::size_t p = begin; p < end; ++p) {
      const double v = valueAt(trace, p);
      if (std::isnan(v)) continue;
      low = std::min(low, v);
      high = std::max(high, v);
    }
    if (low > high) low = high = 0;
    if (low == high) {
      low -= 1;
      high += 1;
    }
  }
  const int margin = is_digital ? 6 : 8;
  const double y_scale = (height - 2 * margin) / (high - low);
  auto y_of = [&](double v) { return top + height - margin - (v - low) * y_scale; };
  const double x_scale = plotWidth() / count;
  auto x_of = [&](double position) { return kLabelWidth + (position - first) * x_scale; };

  // The label: the name, and the value at the right end of the view.
  painter.setPen(kText);
  const QString name = QString::fromStdString(trace.name);
  const QRect label(4, top, kLabelWidth - 8, height);
  painter.drawText(label, Qt::AlignLeft | Qt::AlignTop,
                   painter.fontMetrics().elidedText(name, Qt::ElideMiddle, label.width()));
  if (end > begin) {
    const double last = valueAt(trace, end - 1);
    const QString shown =
        std::isnan(last) ? QStringLiteral("-") : QString::number(last, 'g', 15);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignBottom, shown);
  }

  painter.save();
  painter.setClipRect(kLabelWidth, top, plotWidth(), height);
  painter.setPen(QPen(is_digital ? kDigital : kAnalog, 1));
  QPainterPath path;
  bool drawing = false;
  double last_y = 0;
  const int columns = plotWidth();
  const double per_column = count / columns;
  if (per_column <= 1) {
    // Zoomed in: each iteration a level, joined by vertical transitions.
    for (std::size_t p = begin; p < end; ++p) {
      const double v = valueAt(trace, p);
      if (std::isnan(v)) {
        drawing = false;
        continue;
      }
      const double y = y_of(v), x = x_of(double(p));
      if (!drawing) path.moveTo(x, y); else if (y != last_y) path.lineTo(x, y);
      path.lineTo(x_of(double(p) + 1), y);
      drawing = true;
      last_y = y;
    }
  } else {
    for (int column = 0; column < columns; ++column) {
      const auto from = static_cast<std::size_t>(first + column * per_column);
      const std::size_t to =
          std::min(end, static_cast<std::size_t>(first + (column + 1) * per_column));
      double lo = std::numeric_limits<double>::infinity(), hi = -lo, entry = kNoValue,
             exit = kNoValue;
      for (std::size_t p = from; p < to; ++p) {
        const double v = valueAt(trace, p);
        if (std::isnan(v)) continue;
        if (std::isnan(entry)) entry = v;
        exit = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      if (std::isnan(entry)) {
        drawing = false;
        continue;
      }
      const double x = kLabelWidth + column;
      if (!drawing) path.moveTo(x, y_of(entry)); else path.lineTo(x, y_of(entry));
      if (lo != hi) {
        path.lineTo(x, y_of(lo));
        path.lineTo(x, y_of(hi));
      }
      path.lineTo(x, y_of(exit));
      path.lineTo(x + 1, y_of(exit));
      drawing = true;
    }
  }
  painter.drawPath(path);
  painter.restore();
}

void WaveformView::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0 || recording_.size() == 0) return;
  const double at = std::clamp((event->position().x() - kLabelWidth) / plotWidth(), 0.0, 1.0);
  const double old_span = span(), old_start = start();
  const double new_span = old_span * std::pow(0.8, steps);
  show(old_start + at * (old_span - new_span), new_span);
  event->accept();
}

// --- the panel -----------------------------------------------------------------------

WaveformPanel::WaveformPanel(Session& session, QWidget* parent)
    : QWidget(parent), session_(session) {
  setObjectName("WaveformPanel");
  view_ = new WaveformView(recording_, this);
  // Many traces scroll up and down rather than push the window's other
  // panels aside.
  auto* rows = new QScrollArea;
  rows->setObjectName("WaveformRows");
  rows->setWidgetResizable(true);
  rows->setFrameShape(QFrame::NoFrame);
  rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows->setWidget(view_);
  rows->setMinimumHeight(kRulerHeight + 2 * kDigitalRowHeight);
  scroll_bar_ = new QScrollBar(Qt::Horizontal);
  scroll_bar_->setObjectName("WaveformScrollBar");
  decoded_box_ = new QCheckBox(tr("Decoded"));
  decoded_box_->setObjectName("WaveformDecodedBox");
  decoded_box_->setToolTip(tr("Show integer and real variables by the values they carry"));
  auto* fit_button = new QPushButton(tr("Fit"));
  fit_button->setObjectName("WaveformFitButton");
  fit_button->setToolTip(tr("Show every recorded iteration"));
  status_label_ = new QLabel;
  status_label_->setObjectName("WaveformStatus");

  auto* controls = new QHBoxLayout;
  controls->addWidget(decoded_box_);
  controls->addWidget(fit_button);
  controls->addWidget(status_label_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(controls);
  layout->addWidget(rows, 1);
  layout->addWidget(scroll_bar_);

  connect(decoded_box_, &QCheckBox::toggled, this, &WaveformPanel::setDecoded);
  connect(fit_button, &QPushButton::clicked, this, &WaveformPanel::zoomToFit);
  connect(scroll_bar_, &QScrollBar::valueChanged, this, [this](int value) {
    if (!updating_scroll_bar_) view_->show(value, view_->span());
  });
  updatePlot();
}

WaveformPanel::~WaveformPanel() = default;

QStringList WaveformPanel::watchedNames() const {
  QStringList names;
  for (const WaveformRecording::Trace& trace : recording_.traces())
    names << QString::fromStdString(trace.name);
  return names;
}

bool WaveformPanel::watching(const QString& name) const {
  return recording_.Watching(name.toStdString());
}

bool WaveformPanel::decoded() const { return view_->decoded; }

void WaveformPanel::setDecoded(bool on) {
  decoded_box_->setChecked(on);
  view_->decoded = on;
  view_->update();
}

double WaveformPanel::viewStart() const { return view_->start(); }
double WaveformPanel::viewSpan() const { return view_->span(); }
bool WaveformPanel::followsRun() const { return view_->follows(); }

void WaveformPanel::record(int counter) { recording_.Record(session_.net(), counter); }

void WaveformPanel::watch(const QString& name) {
  if (!recording_.Watch(name.toStdString(), session_.net())) return;
  updatePlot();
  emit watchedChanged();
}

void WaveformPanel::unwatch(const QString& name) {
  if (!recording_.Unwatch(name.toStdString())) return;
  updatePlot();
  emit watchedChanged();
}

void WaveformPanel::clearRecording() {
  recording_.Clear();
  view_->restart();
}

void WaveformPanel::bindToNet() { recording_.Bind(session_.net()); }

void WaveformPanel::updatePlot() {
  int rows = 0;
  for (const WaveformRecording::Trace& trace : recording_.traces())
    rows += trace.binary ? kDigitalRowHeight : kAnalogRowHeight;
  view_->setMinimumHeight(kRulerHeight + std::max(rows, kAnalogRowHeight));
  updateScrollBar();
  updateStatus();
  view_->update();
}

void WaveformPanel::zoomToFit() {
  view_->fit();
  updatePlot();
}

void WaveformPanel::updateScrollBar() {
  updating_scroll_bar_ = true;
  const double span = view_->span();
  const auto total = static_cast<double>(recording_.size());
  scroll_bar_->setRange(0, static_cast<int>(std::max(0.0, total - span)));
  scroll_bar_->setPageStep(static_cast<int>(span));
  scroll_bar_->setSingleStep(std::max(1, static_cast<int>(span / 10)));
  scroll_bar_->setValue(static_cast<int>(view_->start()));
  updating_scroll_bar_ = false;
}

void WaveformPanel::updateStatus() {
  if (recording_.size() == 0) {
    status_label_->setText(tr("%n neuron(s) watched", "", int(recording_.traces().size())));
    return;
  }
  status_label_->setText(tr("Iterations %1 to %2 of %3 recorded")
                             .arg(recording_.CounterAt(std::size_t(view_->start())))
                             .arg(recording_.CounterAt(std::min(
                                 recording_.size() - 1,
                                 std::size_t(view_->start() + view_->span()) - 1)))
                             .arg(recording_.size()));
}

}  // namespace veldor
