// HelpWindow: the workbench's help, HTML pages read from the "help" folder
// beside the executable, one page per topic ("panelsmenupage",
// "referencepage").
#ifndef VELDOR_WORKBENCH_HELP_WINDOW_H_
#define VELDOR_WORKBENCH_HELP_WINDOW_H_

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace veldor {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // The folder the pages are read from: <executable's folder>/help.
  static QString HelpFolder();

  // Shows the page of |topic|; returns false, with a note on the page, when
  // the page is not installed.
  bool ShowTopic(const QString& topic);

  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_ = nullptr;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_HELP_WINDOW_H_
