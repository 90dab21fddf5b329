#include "workbench/code_editor.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextBlock>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace veldor {

// The margin only draws and forwards; the editor knows what is on each line.
class LineMargin : public QWidget {
 public:
  explicit LineMargin(CodeEditor* editor) : QWidget(editor), editor_(editor) {
    setObjectName("LineMargin");
    setCursor(Qt::PointingHandCursor);
  }

  QSize sizeHint() const override { return QSize(editor_->marginWidth(), 0); }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_->paintMargin(event); }
  void mousePressEvent(QMouseEvent* event) override { editor_->clickMargin(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
  bool event(QEvent* event) override {
    return editor_->marginEvent(event) || QWidget::event(event);
  }

 private:
  CodeEditor* editor_;
};

namespace {

const QColor kBreakpointColor(200, 30, 30);
const QColor kWorkingColor(30, 150, 60);
const QColor kWaitingColor(225, 150, 20);
const QColor kMarginBackground(240, 240, 240);
const QColor kNumberColor(130, 130, 130);

}  // namespace

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent), margin_(new LineMargin(this)) {
  connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::updateMarginWidth);
  connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::updateMargin);
  connect(document(), &QTextDocument::contentsChange, this,
          &CodeEditor::forgetBreakpointsOnNewText);
  updateMarginWidth();
}

// --- breakpoints ---------------------------------------------------------------------

QList<int> CodeEditor::breakpoints() const {
  QList<int> lines;
  lines.reserve(breakpoints_.size());
  for (const QTextCursor& at : breakpoints_) lines << at.blockNumber() + 1;
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

bool CodeEditor::hasBreakpoint(int line) const {
  return std::any_of(breakpoints_.begin(), breakpoints_.end(),
                     [line](const QTextCursor& at) { return at.blockNumber() + 1 == line; });
}

void CodeEditor::setBreakpoint(int line, bool on) {
  const QTextBlock block = document()->findBlockByNumber(line - 1);
  if (!block.isValid() || hasBreakpoint(line) == on) return;
  if (on) {
    breakpoints_ << QTextCursor(block);
  } else {
    // Two breakpoints may have come onto one line when the text between
    // them went: both go.
    breakpoints_.removeIf(
        [line](const QTextCursor& at) { return at.blockNumber() + 1 == line; });
  }
  margin_->update();
  emit breakpointsChanged();
}

void CodeEditor::toggleBreakpoint(int line) { setBreakpoint(line, !hasBreakpoint(line)); }

void CodeEditor::keepBreakpointsWhere(const std::function<bool(const QTextBlock&)>& holds_code) {
  const qsizetype before = breakpoints_.size();
  QList<QTextCursor> kept;
  for (const int line : breakpoints()) {
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (holds_code(block)) kept << QTextCursor(block);
  }
  breakpoints_ = kept;
  margin_->update();
  if (kept.size() != before) emit breakpointsChanged();
}

// A text put in whole (Open, New) is another program: its lines have no
// breakpoints, whatever the old text's had.
void CodeEditor::forgetBreakpointsOnNewText(int from, int removed, int added) {
  Q_UNUSED(added);
  const int now = document()->characterCount();
  const int before = now - added + removed;
  if (from == 0 && removed > 0 && removed + 1 >= before && !breakpoints_.isEmpty()) {
    breakpoints_.clear();
    margin_->update();
    emit breakpointsChanged();
  }
}

// --- run marks and profile ----------------------------------------------------------------

void CodeEditor::setRunMarks(const QVector<RunMark>& marks) {
  run_marks_.clear();
  for (const RunMark& mark : marks) {
    auto it = run_marks_.find(mark.line);
    if (it == run_marks_.end()) {
      run_marks_.insert(mark.line, mark);
      continue;
    }
    if (mark.state == RunState::kWorking) it->state = RunState::kWorking;
    if (!mark.tip.isEmpty()) it->tip = it->tip.isEmpty() ? mark.tip : it->tip + '\n' + mark.tip;
  }
  margin_->update();
}

void CodeEditor::clearRunMarks() {
  if (run_marks_.isEmpty()) return;
  run_marks_.clear();
  margin_->update();
}

const CodeEditor::RunMark* CodeEditor::runMark(int line) const {
  const auto it = run_marks_.constFind(line);
  return it == run_marks_.constEnd() ? nullptr : &*it;
}

void CodeEditor::setProfile(const QHash<int, qint64>& iterations) {
  profile_ = iterations;
  profile_most_ = 0;
  for (const qint64 count : profile_) profile_most_ = std::max(profile_most_, count);
  updateMarginWidth();
  margin_->update();
}

void CodeEditor::clearProfile() {
  if (profile_.isEmpty()) return;
  profile_.clear();
  profile_most_ = 0;
  updateMarginWidth();
  margin_->update();
}

// Counts differ by orders of magnitude between a loop body and the code
// around it; on a logarithmic scale both stay visible.
int CodeEditor::profileShade(int line) const {
  const qint64 count = profileOf(line);
  if (count <= 0 || profile_most_ <= 0) return 0;
  const double share = std::log1p(double(count)) / std::log1p(double(profile_most_));
  return std::clamp(int(std::lround(40 + 215 * share)), 1, 255);
}

// --- the margin ---------------------------------------------------------------------------

int CodeEditor::numberColumnWidth() const {
  int digits = 1;
  for (int most = std::max(1, blockCount()); most >= 10; most /= 10) ++digits;
  return 6 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

int CodeEditor::gutterWidth() const { return fontMetrics().height() + 2; }

int CodeEditor::marginWidth() const {
  return numberColumnWidth() + gutterWidth() + (profile_.isEmpty() ? 0 : kProfileStripWidth);
}

void CodeEditor::updateMarginWidth() { setViewportMargins(marginWidth(), 0, 0, 0); }

void CodeEditor::updateMargin(const QRect& rect, int dy) {
  if (dy != 0) {
    margin_->scroll(0, dy);
  } else {
    margin_->update(0, rect.y(), margin_->width(), rect.height());
  }
  if (rect.contains(viewport()->rect())) updateMarginWidth();
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  margin_->setGeometry(QRect(area.left(), area.top(), marginWidth(), area.height()));
}

void CodeEditor::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    updateMarginWidth();
    margin_->update();
  }
}

int CodeEditor::lineAt(int y) const {
  const QTextCursor cursor = cursorForPosition(QPoint(0, y));
  const QTextBlock block = cursor.block();
  if (!block.isValid()) return 0;
  const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
  return y >= box.top() && y < box.bottom() ? block.blockNumber() + 1 : 0;
}

QPoint CodeEditor::marginPointOfLine(int line) const {
  const QTextBlock block = document()->findBlockByNumber(line - 1);
  if (!block.isValid() || !block.isVisible()) return {};
  const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
  if (box.bottom() < 0 || box.top() > viewport()->height()) return {};
  return QPoint(numberColumnWidth() + gutterWidth() / 2, int(box.top() + box.height() / 2));
}

void CodeEditor::paintMargin(QPaintEvent* event) {
  QPainter painter(margin_);
  painter.fillRect(event->rect(), kMarginBackground);
  painter.setPen(QColor(215, 215, 215));
  painter.drawLine(margin_->width() - 1, event->rect().top(), margin_->width() - 1,
                   event->rect().bottom());
  painter.setRenderHint(QPainter::Antialiasing);
  const int numbers = numberColumnWidth();
  const int gutter = gutterWidth();
  const int line_height = fontMetrics().height();
  QTextBlock block = firstVisibleBlock();
  qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
  const QList<int> marked = breakpoints();
  while (block.isValid() && top <= event->rect().bottom()) {
    const qreal height = blockBoundingRect(block).height();
    if (block.isVisible() && top + height >= event->rect().top()) {
      const int line = block.blockNumber() + 1;
      const RunMark* mark = runMark(line);
      if (mark != nullptr) {
        QColor tint = mark->state == RunState::kWorking ? kWorkingColor : kWaitingColor;
        tint.setAlpha(60);
        painter.fillRect(QRectF(0, top, numbers + gutter, line_height), tint);
      }
      painter.setPen(mark != nullptr ? Qt::black : kNumberColor);
      painter.drawText(QRectF(0, top, numbers - 4, line_height), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(line));
      const QRectF cell(numbers + 1, top + 1, gutter - 2, line_height - 2);
      const bool breakpoint = std::binary_search(marked.begin(), marked.end(), line);
      if (breakpoint) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBreakpointColor);
        const qreal r = cell.height() * (mark != nullptr ? 0.48 : 0.36);
        painter.drawEllipse(cell.center(), r, r);
      }
      // On a breakpoint the mark goes inside the dot, so both show.
      if (mark != nullptr) {
        const qreal inset = breakpoint ? cell.height() * 0.18 : 0;
        paintRunMark(painter, cell.adjusted(inset, inset, -inset, -inset), mark->state);
      }
      if (!profile_.isEmpty()) {
        const int shade = profileShade(line);
        const QRectF strip(numbers + gutter, top, kProfileStripWidth, height);
        painter.fillRect(strip, shade == 0 ? QColor(Qt::white)
                                           : QColor(40, 80, 200, shade));
      }
    }
    block = block.next();
    top += height;
  }
}

void CodeEditor::paintRunMark(QPainter& painter, const QRectF& cell, RunState state) {
  painter.setPen(QPen(Qt::white, 1));
  if (state == RunState::kWorking) {
    // An arrow pointing at the line: it is doing its work.
    QPainterPath arrow;
    arrow.moveTo(cell.left() + cell.width() * 0.2, cell.top() + cell.height() * 0.15);
    arrow.lineTo(cell.right() - cell.width() * 0.1, cell.center().y());
    arrow.lineTo(cell.left() + cell.width() * 0.2, cell.bottom() - cell.height() * 0.15);
    arrow.closeSubpath();
    painter.setBrush(kWorkingColor);
    painter.drawPath(arrow);
  } else {
    // Two bars, as a pause sign: it waits.
    painter.setBrush(kWaitingColor);
    const qreal w = cell.width() * 0.22;
    const QRectF bar(cell.left() + cell.width() * 0.22, cell.top() + cell.height() * 0.15, w,
                     cell.height() * 0.7);
    painter.drawRect(bar);
    painter.drawRect(bar.translated(w * 1.6, 0));
  }
}

void CodeEditor::clickMargin(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int line = lineAt(event->position().toPoint().y());
  if (line > 0) toggleBreakpoint(line);
}

QString CodeEditor::tipAt(int y, bool in_profile_strip) const {
  const int line = lineAt(y);
  if (line == 0) return {};
  QStringList parts;
  if (const RunMark* mark = runMark(line); mark != nullptr && !mark->tip.isEmpty()) {
    parts << mark->tip;
  }
  if (in_profile_strip && !profile_.isEmpty()) {
    parts << tr("Line %1: %2 iteration(s)").arg(line).arg(profileOf(line));
  }
  return parts.join('\n');
}

bool CodeEditor::marginEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return false;
  auto* help = static_cast<QHelpEvent*>(event);
  const bool in_strip = help->pos().x() >= numberColumnWidth() + gutterWidth();
  const QString tip = tipAt(help->pos().y(), in_strip);
  if (tip.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(help->globalPos(), tip, margin_);
  }
  return true;
}

bool CodeEditor::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip && !run_marks_.isEmpty()) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = tipAt(help->pos().y(), false);
    if (tip.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), tip, viewport());
    }
    return true;
  }
  return QPlainTextEdit::viewportEvent(event);
}

}  // namespace veldor
