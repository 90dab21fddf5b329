// NotebookWindow: the workbench's scratch pad with a calculator. Ctrl+E
// evaluates the caret's line and appends the result as a new last line;
// Ctrl+Shift+H appends a short help; the line keys of the editors work as
// in the program editor.
#ifndef VELDOR_WORKBENCH_NOTEBOOK_WINDOW_H_
#define VELDOR_WORKBENCH_NOTEBOOK_WINDOW_H_

#include <QWidget>
#include <functional>

#include "notebook/evaluator.h"

class QPlainTextEdit;

namespace veldor {

class NotebookWindow : public QWidget {
  Q_OBJECT

 public:
  // |random| is the workbench's generator, which RAND draws from.
  explicit NotebookWindow(std::function<double()> random, QWidget* parent = nullptr);

  QPlainTextEdit* editor() const { return editor_; }

  // Where the evaluator's messages go (a message box unless replaced, e.g.
  // by tests).
  void set_message_shower(std::function<void(const QString&)> show) { show_message_ = std::move(show); }

 public slots:
  void evaluateCaretLine();
  void appendHelp();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AppendLine(const QString& line);

  QPlainTextEdit* editor_ = nullptr;
  Evaluator evaluator_;
  std::function<void(const QString&)> show_message_;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_NOTEBOOK_WINDOW_H_
