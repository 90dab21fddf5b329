// HelpWindow: the workbench's help, HTML pages read from the "help" folder
// beside the executable (the build tree) or from share/veldor/help beside its
// bin/ folder (an installed workbench), one page per topic
// ("panelsmenupage", "referencepage").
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

  // The folder the pages are read from: HelpFolderFor the running
  // executable's folder.
  static QString HelpFolder();

  // The first of <executable_folder>/help and
  // <executable_folder>/../share/veldor/help that exists; the first when
  // neither does, so that a note about missing pages names a real place.
  static QString HelpFolderFor(const QString& executable_folder);

  // Shows the page of |topic|; returns false, with a note on the page, when
  // the page is not installed.
  bool ShowTopic(const QString& topic);

  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_ = nullptr;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_HELP_WINDOW_H_
