#include "workbench/waveform_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <optional>
#include <utility>

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "session/neuron_coding.h"
#include "session/variable_values.h"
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
const QColor kAxisText(150, 150, 150);
const QColor kCursor(90, 170, 255);

constexpr int kLabelWidth = 170;
constexpr int kRulerHeight = 20;
// The least heights of the rows; a row is always tall enough for the two
// lines of its label, the name and the value.
constexpr int kDigitalRowHeight = 28;
constexpr int kAnalogRowHeight = 56;
constexpr double kFewestShown = 8;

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

bool WaveformRecording::Watch(const std::string& name, const Net& net,
                              const std::vector<ProgramVariable>& variables) {
  if (Watching(name)) return false;
  if (counters_.empty()) counters_.assign(kCapacity, 0);
  Trace trace;
  trace.name = name;
  trace.index = IndexIn(net, name);
  trace.content = NeuronCoder(net, variables).ContentOf(name);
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

void WaveformRecording::Bind(const Net& net, const std::vector<ProgramVariable>& variables) {
  const NeuronCoder coder(net, variables);
  for (Trace& trace : traces_) {
    const bool in_place = trace.index > 0 && trace.index <= net.neuron_count() &&
                          net.NeuronAt(trace.index).name == trace.name;
    if (!in_place) trace.index = IndexIn(net, trace.name);
    trace.content = coder.ContentOf(trace.name);
  }
}

std::optional<std::size_t> WaveformRecording::PositionOf(int counter) const {
  std::size_t low = 0, high = count_;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (CounterAt(middle) < counter) low = middle + 1; else high = middle;
  }
  if (low == count_ || CounterAt(low) != counter) return std::nullopt;
  return low;
}

std::vector<std::string> WaveformRecording::DropUnbound() {
  std::vector<std::string> dropped;
  for (const Trace& trace : traces_)
    if (trace.index == 0) dropped.push_back(trace.name);
  std::erase_if(traces_, [](const Trace& trace) { return trace.index == 0; });
  return dropped;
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

// The drawing of the traces: one row per trace, stacked, with its name and
// the value at the view's right end on the left. The view is as tall as its
// rows and scrolls inside the panel; a paint draws only the rows it
// exposes, so many watched neurons cost no more to draw than those in
// sight. The wheel zooms about the mouse over the traces and scrolls the
// rows over the names; the panel's scroll bar moves over the iterations.
class WaveformView : public QWidget {
 public:
  WaveformView(const WaveformRecording& recording, QWidget* parent)
      : QWidget(parent), recording_(recording) {
    setObjectName("WaveformView");
    setMinimumHeight(kAnalogRowHeight);
    setMouseTracking(true);
    setToolTip(tr("Wheel: zoom about the mouse, or over the names scroll the traces; "
                  "the scroll bar moves over the iterations"));
  }

  // A ruler kept up to date with the view's iterations.
  void setRuler(QWidget* ruler) { ruler_ = ruler; }
  // The scroll bar that moves the rows, which the wheel over the names turns.
  void setRowsScrollBar(QScrollBar* bar) { rows_bar_ = bar; }

  double start() const { return follows_ ? std::max(0.0, total() - span()) : start_; }
  double span() const { return std::min(span_, std::max(total(), kFewestShown)); }
  bool follows() const { return follows_; }
  bool decoded = false;

  // Shows |span| iterations from |start|; reaching the end follows the run.
  void show(double start, double span) {
    span_ = std::clamp(span, kFewestShown, double(WaveformRecording::kCapacity));
    start_ = std::clamp(start, 0.0, std::max(0.0, total() - this->span()));
    follows_ = start_ + this->span() >= total();
    refresh();
  }
  void fit() {
    span_ = std::max(total(), kFewestShown);
    start_ = 0;
    follows_ = true;
    refresh();
  }
  // The recording was cleared: show its start again.
  void restart() { start_ = 0; follows_ = true; }
  // Repaints the view and its ruler.
  void refresh() {
    update();
    if (ruler_ != nullptr) ruler_->update();
  }
  // Lays the rows out again and makes the view as tall as they are. Their
  // heights follow the traces' kinds, which a run and the decoded switch
  // change; until then the rows keep the layout on screen.
  void fitRows() {
    tops_.assign(1, 0);
    for (const WaveformRecording::Trace& trace : recording_.traces())
      tops_.push_back(tops_.back() + rowHeight(trace));
    setMinimumHeight(std::max(tops_.back(), kAnalogRowHeight));
  }
  std::size_t rowCount() const { return tops_.size() - 1; }
  // The index of the row that holds |y|; rowCount() below the last.
  std::size_t rowAt(int y) const {
    const auto after = std::upper_bound(tops_.begin(), tops_.end(), y);
    return after == tops_.begin() ? 0 : static_cast<std::size_t>(after - tops_.begin()) - 1;
  }
  // The |index|th row; empty from rowCount() on.
  QRect rowRect(std::size_t index) const {
    if (index >= rowCount()) return {};
    return QRect(0, tops_[index], width(), tops_[index + 1] - tops_[index]);
  }

  // The ruler's marks in view: each one's x and the iteration counter there.
  struct Mark {
    int x;
    int counter;
  };
  std::vector<Mark> marks() const;

  // A trace's value axis over the iterations in view: the lowest and the
  // highest value there, and where in its row each value is drawn.
  struct Scale {
    bool digital;
    double low, high;
    double top, bottom;  // the y of high and of low
    double y(double v) const { return bottom - (v - low) * (bottom - top) / (high - low); }
  };
  Scale scaleOf(const WaveformRecording::Trace& trace, const QRect& row) const;
  // The value the trace draws at |position|: decoded where the view is;
  // NaN where it draws none.
  double valueAt(const WaveformRecording::Trace& trace, std::size_t position) const;
  // The value at |position| as its label and the cursor's readout write it.
  QString valueText(const WaveformRecording::Trace& trace, std::size_t position) const;
  // A value of the trace's axis as its scale writes it.
  QString axisText(const WaveformRecording::Trace& trace, double v) const;
  // The x of the middle of the step that draws |position|.
  double xOf(double position) const;

  // The cursor: the iteration under the mouse, else the one last clicked.
  std::optional<std::size_t> cursor() const;
  std::optional<int> cursorCounter() const {
    const std::optional<std::size_t> at = cursor();
    if (!at) return std::nullopt;
    return recording_.CounterAt(*at);
  }
  void clearCursor() {
    hover_.reset();
    pinned_.reset();
  }
  void pin(int counter) {
    pinned_ = counter;
    refresh();
  }
  // Called when the cursor moves.
  std::function<void()> cursorMoved;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent*) override {
    if (ruler_ != nullptr) ruler_->update();
  }
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  double total() const { return static_cast<double>(recording_.size()); }
  int plotWidth() const { return std::max(1, width() - kLabelWidth); }
  bool digital(const WaveformRecording::Trace& trace) const {
    return trace.binary && !(decoded && trace.decodable());
  }
  int rowHeight(const WaveformRecording::Trace& trace) const {
    const int label = 2 * fontMetrics().height() + 2;
    return std::max(label, digital(trace) ? kDigitalRowHeight : kAnalogRowHeight);
  }
  // The recorded iterations that the view shows, [first, second).
  std::pair<std::size_t, std::size_t> inView() const;
  std::optional<std::size_t> positionAt(double x) const;
  void moveCursor(std::optional<std::size_t> hover);
  void paintTrace(QPainter& painter, const WaveformRecording::Trace& trace, const QRect& row,
                  double first, double count);
  void paintAxis(QPainter& painter, const WaveformRecording::Trace& trace, const Scale& scale,
                 const QRect& row);
  void paintCursor(QPainter& painter, const QRect& exposed);

  const WaveformRecording& recording_;
  QWidget* ruler_ = nullptr;
  QScrollBar* rows_bar_ = nullptr;
  std::vector<int> tops_ = {0};  // each row's top, then the bottom of the last
  double start_ = 0;
  double span_ = 1000;
  bool follows_ = true;
  // The position under the mouse, and the counter of the iteration last
  // clicked, which keeps its place while old iterations leave the ring.
  std::optional<std::size_t> hover_;
  std::optional<int> pinned_;
};

std::pair<std::size_t, std::size_t> WaveformView::inView() const {
  const double first = start(), count = span();
  const auto begin = static_cast<std::size_t>(std::max(0.0, std::floor(first)));
  const std::size_t end =
      std::min(recording_.size(), static_cast<std::size_t>(std::ceil(first + count)) + 1);
  return {begin, std::max(begin, end)};
}

// A variable's neuron is 0 before its first value and for the iteration in
// which an assignment clears it; 0 decodes to the coding's bottom end
// (-5E12, -1E7), which would flatten every real value to a line, so the
// decoded view draws nothing there.
double WaveformView::valueAt(const WaveformRecording::Trace& trace,
                             std::size_t position) const {
  const double raw = recording_.ValueAt(trace, position);
  if (!(decoded && trace.decodable())) return raw;
  return raw == 0 ? kNoValue : DecodedNumber(raw, trace.content);
}

QString WaveformView::valueText(const WaveformRecording::Trace& trace,
                                std::size_t position) const {
  const double raw = recording_.ValueAt(trace, position);
  if (std::isnan(raw) || std::isnan(valueAt(trace, position))) return QStringLiteral("-");
  if (decoded && trace.decodable())
    return QString::fromStdString(DecodedText(raw, trace.content, '.'));
  return QString::number(raw, 'g', 15);
}

double WaveformView::xOf(double position) const {
  return kLabelWidth + (position + 0.5 - start()) * plotWidth() / span();
}

WaveformView::Scale WaveformView::scaleOf(const WaveformRecording::Trace& trace,
                                          const QRect& row) const {
  Scale scale{digital(trace), 0, 1, 0, 0};
  if (!scale.digital) {
    const auto [begin, end] = inView();
    scale.low = std::numeric_limits<double>::infinity();
    scale.high = -scale.low;
    for (std::size_t p = begin; p < end; ++p) {
      const double v = valueAt(trace, p);
      if (std::isnan(v)) continue;
      scale.low = std::min(scale.low, v);
      scale.high = std::max(scale.high, v);
    }
    if (scale.low > scale.high) scale.low = scale.high = 0;
    if (scale.low == scale.high) {
      scale.low -= 1;
      scale.high += 1;
    }
  }
  const int margin = scale.digital ? 6 : 8;
  scale.top = row.top() + margin;
  scale.bottom = row.top() + row.height() - margin;
  return scale;
}

std::optional<std::size_t> WaveformView::positionAt(double x) const {
  if (recording_.size() == 0 || x < kLabelWidth) return std::nullopt;
  const double position = start() + (x - kLabelWidth) * span() / plotWidth();
  if (position < 0) return std::nullopt;
  return std::min(recording_.size() - 1, static_cast<std::size_t>(position));
}

std::optional<std::size_t> WaveformView::cursor() const {
  if (hover_ && *hover_ < recording_.size()) return hover_;
  if (pinned_) return recording_.PositionOf(*pinned_);
  return std::nullopt;
}

void WaveformView::moveCursor(std::optional<std::size_t> hover) {
  if (hover == hover_) return;
  hover_ = hover;
  refresh();
  if (cursorMoved) cursorMoved();
}

void WaveformView::mouseMoveEvent(QMouseEvent* event) {
  moveCursor(positionAt(event->position().x()));
}

void WaveformView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const std::optional<std::size_t> at = positionAt(event->position().x());
  if (!at) return;
  pinned_ = recording_.CounterAt(*at);
  hover_.reset();
  moveCursor(at);
}

void WaveformView::leaveEvent(QEvent*) { moveCursor(std::nullopt); }

std::vector<WaveformView::Mark> WaveformView::marks() const {
  std::vector<Mark> marks;
  if (recording_.size() == 0) return marks;
  const double first = start(), count = span();
  const double scale = plotWidth() / count;
  const double step = RulerStep(scale, 90);
  for (double mark = std::ceil(first / step) * step; mark < first + count; mark += step) {
    const auto position = static_cast<std::size_t>(mark);
    if (position >= recording_.size()) break;
    marks.push_back({kLabelWidth + static_cast<int>((mark - first) * scale),
                     recording_.CounterAt(position)});
  }
  return marks;
}

void WaveformView::paintEvent(QPaintEvent* event) {
  const QRect exposed = event->rect();
  QPainter painter(this);
  painter.fillRect(exposed, kGround);
  painter.fillRect(QRect(0, exposed.top(), kLabelWidth, exposed.height()), kLabelGround);
  painter.setPen(kGrid);
  for (const Mark& mark : marks())
    painter.drawLine(mark.x, exposed.top(), mark.x, exposed.bottom());
  if (recording_.traces().empty()) {
    painter.setPen(kText);
    painter.drawText(rect().adjusted(kLabelWidth + 8, 2, 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     tr("No neuron watched: choose \"Watch in Waveform\" in the "
                        "neuron list's context menu."));
    return;
  }
  const double first = start();
  const double count = span();
  const std::vector<WaveformRecording::Trace>& traces = recording_.traces();
  const std::size_t rows = std::min(rowCount(), traces.size());
  for (std::size_t i = rowAt(exposed.top()); i < rows && tops_[i] <= exposed.bottom(); ++i) {
    const QRect row = rowRect(i);
    paintTrace(painter, traces[i], row, first, count);
    painter.setPen(kGrid);
    painter.drawLine(0, row.bottom(), width(), row.bottom());
  }
  paintCursor(painter, exposed);
}

void WaveformView::paintCursor(QPainter& painter, const QRect& exposed) {
  const std::optional<std::size_t> at = cursor();
  if (!at) return;
  const double x = xOf(double(*at));
  if (x < kLabelWidth || x > width()) return;
  painter.setPen(QPen(kCursor, 1, pinned_ && !hover_ ? Qt::SolidLine : Qt::DashLine));
  painter.drawLine(QPointF(x, exposed.top()), QPointF(x, exposed.bottom() + 1));
}

// The lowest and the highest value in view, at the bottom and the top of
// the plot's left end.
QString WaveformView::axisText(const WaveformRecording::Trace& trace, double v) const {
  if (!(decoded && trace.decodable())) return QString::number(v, 'g', 15);
  // A real is carried to a multiple of 2E-6; the digits beyond are noise.
  if (trace.content == ValueType::kReal) v = std::round(v * 1e6) / 1e6;
  return QString::number(v, 'g', 13);
}

void WaveformView::paintAxis(QPainter& painter, const WaveformRecording::Trace& trace,
                             const Scale& scale, const QRect& row) {
  const auto text = [&](double v) { return axisText(trace, v); };
  const QFontMetrics metrics = painter.fontMetrics();
  const int x = kLabelWidth + 3;
  painter.setPen(kGrid);
  painter.drawLine(QPointF(kLabelWidth + 1, scale.top), QPointF(kLabelWidth + 1, scale.bottom));
  painter.setPen(kAxisText);
  painter.drawText(QRect(x, row.top(), plotWidth() - 6, metrics.height()),
                   Qt::AlignLeft | Qt::AlignTop, text(scale.high));
  painter.drawText(QRect(x, row.bottom() - metrics.height(), plotWidth() - 6, metrics.height()),
                   Qt::AlignLeft | Qt::AlignBottom, text(scale.low));
}

// The iteration counters over the traces. It stands above their scrolling
// rows, so that it stays in sight, and takes its marks from the view.
class WaveformRuler : public QWidget {
 public:
  WaveformRuler(const WaveformView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName("WaveformRuler");
    setFixedHeight(kRulerHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), kGround);
    painter.fillRect(0, 0, kLabelWidth, height(), kLabelGround);
    painter.setPen(kGrid);
    painter.drawLine(0, height() - 1, width(), height() - 1);
    const std::vector<WaveformView::Mark> marks = view_.marks();
    if (marks.empty()) return;
    painter.setPen(kText);
    painter.drawText(QRect(4, 0, kLabelWidth - 8, height()), Qt::AlignVCenter, tr("Iteration"));
    for (const WaveformView::Mark& mark : marks) {
      painter.setPen(kGrid);
      painter.drawLine(mark.x, height() - 5, mark.x, height());
      painter.setPen(kText);
      painter.drawText(mark.x + 3, height() - 6, QString::number(mark.counter));
    }
    paintCursor(painter);
  }

 private:
  // The cursor's iteration on a patch of its own, over the marks.
  void paintCursor(QPainter& painter) {
    const std::optional<int> counter = view_.cursorCounter();
    if (!counter) return;
    const int x = static_cast<int>(view_.xOf(double(*view_.cursor())));
    if (x < kLabelWidth || x > width()) return;
    const QString text = QString::number(*counter);
    const int text_width = painter.fontMetrics().horizontalAdvance(text) + 6;
    const int left = std::min(x + 1, width() - text_width);
    painter.fillRect(QRect(left, 0, text_width, height() - 1), kGround);
    painter.setPen(kCursor);
    painter.drawLine(x, 0, x, height());
    painter.drawText(QRect(left, 0, text_width, height() - 1), Qt::AlignCenter, text);
  }

  const WaveformView& view_;
};

// One point per pixel column at most: a column that covers many iterations
// is drawn as a vertical line between their lowest and highest value, which
// keeps the cost of a paint to the iterations in view and the look of a
// busy digital trace as a solid band.
void WaveformView::paintTrace(QPainter& painter, const WaveformRecording::Trace& trace,
                              const QRect& row, double first, double count) {
  const auto [begin, end] = inView();
  const Scale scale = scaleOf(trace, row);
  const bool is_digital = scale.digital;
  auto y_of = [&scale](double v) { return scale.y(v); };
  const double x_scale = plotWidth() / count;
  auto x_of = [&](double position) { return kLabelWidth + (position - first) * x_scale; };
  const int top = row.top(), height = row.height();

  // The label: the name, and the value at the cursor, or at the right end
  // of the view.
  painter.setPen(kText);
  const QString name = QString::fromStdString(trace.name);
  const QRect label(4, top, kLabelWidth - 8, height);
  painter.drawText(label, Qt::AlignLeft | Qt::AlignTop,
                   painter.fontMetrics().elidedText(name, Qt::ElideMiddle, label.width()));
  const std::optional<std::size_t> at = cursor();
  if (at || end > begin)
    painter.drawText(label, Qt::AlignLeft | Qt::AlignBottom, valueText(trace, at ? *at : end - 1));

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
  if (!is_digital) paintAxis(painter, trace, scale, row);
  painter.restore();
}

void WaveformView::wheelEvent(QWheelEvent* event) {
  if (event->position().x() < kLabelWidth) {
    if (rows_bar_ != nullptr) QCoreApplication::sendEvent(rows_bar_, event);
    return;
  }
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
  auto* ruler = new WaveformRuler(*view_, this);
  view_->setRuler(ruler);
  // Many traces scroll up and down rather than push the window's other
  // panels aside.
  rows_ = new QScrollArea;
  rows_->setObjectName("WaveformRows");
  rows_->setWidgetResizable(true);
  rows_->setFrameShape(QFrame::NoFrame);
  rows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows_->setWidget(view_);
  rows_->setMinimumHeight(2 * kDigitalRowHeight);
  rows_->verticalScrollBar()->setSingleStep(kDigitalRowHeight);
  view_->setRowsScrollBar(rows_->verticalScrollBar());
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
  // Long texts must not widen the dock; the tip shows all of them.
  status_label_->setMinimumWidth(1);
  cursor_label_ = new QLabel;
  cursor_label_->setObjectName("WaveformCursor");
  cursor_label_->setToolTip(tr("Move the mouse over the traces, or click to keep the cursor"));
  // A long readout must not widen the dock.
  cursor_label_->setMinimumWidth(1);
  cursor_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  auto* controls = new QHBoxLayout;
  controls->addWidget(decoded_box_);
  controls->addWidget(fit_button);
  controls->addWidget(status_label_);
  controls->addWidget(cursor_label_, 1);
  // The ruler sits on the rows, without a gap between them.
  auto* traces = new QVBoxLayout;
  traces->setSpacing(0);
  traces->addWidget(ruler);
  traces->addWidget(rows_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(controls);
  layout->addLayout(traces, 1);
  layout->addWidget(scroll_bar_);

  view_->cursorMoved = [this] { updateCursorText(); };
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
  updatePlot();
}

double WaveformPanel::viewStart() const { return view_->start(); }
double WaveformPanel::viewSpan() const { return view_->span(); }
bool WaveformPanel::followsRun() const { return view_->follows(); }

void WaveformPanel::record(int counter) { recording_.Record(session_.net(), counter); }

void WaveformPanel::watch(const QString& name) {
  if (!recording_.Watch(name.toStdString(), session_.net(), session_.variables())) return;
  dropped_note_.clear();
  updatePlot();
  showTrace(name);
  emit watchedChanged();
}

QRect WaveformPanel::traceRect(const QString& name) const {
  const std::vector<WaveformRecording::Trace>& traces = recording_.traces();
  for (std::size_t i = 0; i < traces.size(); ++i)
    if (traces[i].name == name.toStdString()) return view_->rowRect(i);
  return {};
}

void WaveformPanel::showTrace(const QString& name) {
  const QRect row = traceRect(name);
  if (row.isEmpty()) return;
  // The least scroll that shows the whole row, or its top when it is the
  // taller.
  QScrollBar* bar = rows_->verticalScrollBar();
  const int room = rows_->viewport()->height();
  if (row.bottom() >= bar->value() + room) bar->setValue(row.bottom() + 1 - room);
  if (row.top() < bar->value()) bar->setValue(row.top());
}

void WaveformPanel::unwatch(const QString& name) {
  if (!recording_.Unwatch(name.toStdString())) return;
  dropped_note_.clear();
  updatePlot();
  emit watchedChanged();
}

void WaveformPanel::clearRecording() {
  recording_.Clear();
  view_->restart();
  view_->clearCursor();
  updateCursorText();
}

std::optional<QPoint> WaveformPanel::tracePoint(const QString& name,
                                                std::size_t position) const {
  const WaveformRecording::Trace* trace = traceNamed(name);
  if (trace == nullptr || position >= recording_.size()) return std::nullopt;
  const double v = view_->valueAt(*trace, position);
  if (std::isnan(v)) return std::nullopt;
  const WaveformView::Scale scale = view_->scaleOf(*trace, traceRect(name));
  return QPoint(static_cast<int>(view_->xOf(double(position))),
                static_cast<int>(std::lround(scale.y(v))));
}

QStringList WaveformPanel::axisLabels(const QString& name) const {
  const WaveformRecording::Trace* trace = traceNamed(name);
  if (trace == nullptr) return {};
  const WaveformView::Scale scale = view_->scaleOf(*trace, traceRect(name));
  if (scale.digital) return {};
  return {view_->axisText(*trace, scale.high), view_->axisText(*trace, scale.low)};
}

std::optional<int> WaveformPanel::cursorIteration() const { return view_->cursorCounter(); }

QString WaveformPanel::cursorText() const {
  const std::optional<std::size_t> at = view_->cursor();
  if (!at) return {};
  QStringList values;
  for (const WaveformRecording::Trace& trace : recording_.traces())
    values << QString::fromStdString(trace.name) + " = " + view_->valueText(trace, *at);
  return tr("Iteration %1: %2").arg(recording_.CounterAt(*at)).arg(values.join(", "));
}

void WaveformPanel::updateCursorText() {
  const QString text = cursorText();
  cursor_label_->setText(text);
  cursor_label_->setToolTip(text.isEmpty()
                                ? tr("Move the mouse over the traces, or click to keep the cursor")
                                : text);
}

const WaveformRecording::Trace* WaveformPanel::traceNamed(const QString& name) const {
  const std::string wanted = name.toStdString();
  for (const WaveformRecording::Trace& trace : recording_.traces())
    if (trace.name == wanted) return &trace;
  return nullptr;
}

QStringList WaveformPanel::dropUnbound() {
  recording_.Bind(session_.net(), session_.variables());
  QStringList dropped;
  for (const std::string& name : recording_.DropUnbound()) dropped << QString::fromStdString(name);
  if (dropped.isEmpty()) return dropped;
  dropped_note_ = tr("Not in the net, no longer watched: %1").arg(dropped.join(", "));
  updatePlot();
  emit watchedChanged();
  return dropped;
}

void WaveformPanel::bindToNet() { recording_.Bind(session_.net(), session_.variables()); }

void WaveformPanel::updatePlot() {
  // A row grows when its trace stops being digital; the row at the top of
  // the rows in view stays there, so that the traces do not slide by.
  QScrollBar* bar = rows_->verticalScrollBar();
  const std::size_t top_row = view_->rowAt(bar->value());
  const int into_row = bar->value() - view_->rowRect(top_row).top();
  view_->fitRows();
  const QRect row = view_->rowRect(top_row);
  if (!row.isEmpty()) bar->setValue(row.top() + std::min(into_row, row.height() - 1));
  updateScrollBar();
  updateStatus();
  updateCursorText();
  view_->refresh();
}

void WaveformPanel::pinCursor(int counter) {
  view_->pin(counter);
  updateCursorText();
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
  QString text;
  if (recording_.size() == 0) {
    text = tr("%n neuron(s) watched", "", int(recording_.traces().size()));
  } else {
    text = tr("Iterations %1 to %2 of %3 recorded")
               .arg(recording_.CounterAt(std::size_t(view_->start())))
               .arg(recording_.CounterAt(std::min(
                   recording_.size() - 1, std::size_t(view_->start() + view_->span()) - 1)))
               .arg(recording_.size());
  }
  if (!dropped_note_.isEmpty()) text += "; " + dropped_note_;
  status_label_->setText(text);
}

}  // namespace veldor
