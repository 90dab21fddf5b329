// CodeEditor: the program editor, a plain text editor with a margin on its
// left. The margin shows the line numbers and, per line:
//  - a breakpoint (a red dot), set and cleared by a click in the margin;
//    breakpoints stay on their text when lines are inserted or removed
//    above them;
//  - a run mark: the line holds a statement that is running, either
//    working (a green arrow) or waiting for something (an amber bar);
//    hovering such a line, in the margin or in the text, says what it is
//    about (the mark's tip);
//  - the profile: a strip shaded by how many iterations the line's
//    statements ran, darker for more.
// The marks and the profile are set from outside, as a whole, when a run
// reaches a point worth showing; the editor only draws them.
#ifndef VELDOR_WORKBENCH_CODE_EDITOR_H_
#define VELDOR_WORKBENCH_CODE_EDITOR_H_

#include <QHash>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QVector>
#include <functional>

class QMouseEvent;
class QPaintEvent;
class QPainter;
class QRectF;

namespace veldor {

class CodeEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit CodeEditor(QWidget* parent = nullptr);

  // --- breakpoints (lines from 1) ---------------------------------------------
  // The lines with a breakpoint, ascending, each once.
  QList<int> breakpoints() const;
  bool hasBreakpoint(int line) const;
  void setBreakpoint(int line, bool on);
  void toggleBreakpoint(int line);
  // Keeps the breakpoints whose line |holds_code| accepts, drops the rest.
  void keepBreakpointsWhere(const std::function<bool(const QTextBlock&)>& holds_code);

  // --- run marks -----------------------------------------------------------------
  enum class RunState { kWorking, kWaiting };
  struct RunMark {
    int line = 0;  // from 1
    RunState state = RunState::kWorking;
    // Shown when the mouse rests on the line; may be empty.
    QString tip;
  };
  // Replaces every run mark; two marks on one line show as the line's
  // working mark, if any, with both tips.
  void setRunMarks(const QVector<RunMark>& marks);
  void clearRunMarks();
  // The mark of |line|, if it has one.
  const RunMark* runMark(int line) const;

  // --- profile -------------------------------------------------------------------
  // Iterations per line (from 1); lines not named ran nothing.
  void setProfile(const QHash<int, qint64>& iterations);
  void clearProfile();
  qint64 profileOf(int line) const { return profile_.value(line, 0); }
  // The shade the profile strip has for |line|: 0 none, 255 the most.
  int profileShade(int line) const;

  // --- the margin ------------------------------------------------------------------
  QWidget* margin() const { return margin_; }
  int marginWidth() const;
  // A point in the margin on |line|'s row, where a click toggles its
  // breakpoint (for tests); a null point when the line is not in view.
  QPoint marginPointOfLine(int line) const;
  // What the mouse at |y| in the margin or the view would be told.
  QString tipAt(int y, bool in_profile_strip) const;

 signals:
  void breakpointsChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  friend class LineMargin;

  void paintMargin(QPaintEvent* event);
  static void paintRunMark(QPainter& painter, const QRectF& cell, RunState state);
  void clickMargin(QMouseEvent* event);
  bool marginEvent(QEvent* event);
  void updateMarginWidth();
  void updateMargin(const QRect& rect, int dy);
  void forgetBreakpointsOnNewText(int from, int removed, int added);
  int lineAt(int y) const;
  int numberColumnWidth() const;
  int gutterWidth() const;
  static constexpr int kProfileStripWidth = 6;

  QWidget* margin_;
  // Each at the start of its line's text when set; a cursor moves with the
  // text around it, so the line is wherever its block now is.
  QList<QTextCursor> breakpoints_;
  QHash<int, RunMark> run_marks_;
  QHash<int, qint64> profile_;
  qint64 profile_most_ = 0;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_CODE_EDITOR_H_
