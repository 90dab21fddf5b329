#include "workbench/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace veldor {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(tr("Veldor Help"));
  browser_ = new QTextBrowser(this);
  browser_->setOpenExternalLinks(true);
  browser_->setSearchPaths({HelpFolder()});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(640, 560);
}

QString HelpWindow::HelpFolder() {
  return HelpFolderFor(QCoreApplication::applicationDirPath());
}

QString HelpWindow::HelpFolderFor(const QString& executable_folder) {
  const QDir beside(executable_folder);
  const QString build_tree = beside.filePath("help");
  if (QFileInfo(build_tree).isDir()) return build_tree;
  const QString installed = QDir::cleanPath(beside.filePath("../share/veldor/help"));
  if (QFileInfo(installed).isDir()) return installed;
  return build_tree;
}

bool HelpWindow::ShowTopic(const QString& topic) {
  const QString path = QDir(HelpFolder()).filePath(topic + ".html");
  // Tested before loading, so that a missing page leaves a note with the topic and the folder.
  // Both are escaped because setHtml() would read a "<" in them as markup.
  if (!QFileInfo::exists(path)) {
    browser_->setHtml(tr("<p>The help page <b>%1</b> is not installed in %2.</p>")
                          .arg(topic.toHtmlEscaped(), HelpFolder().toHtmlEscaped()));
    return false;
  }
  browser_->setSource(QUrl::fromLocalFile(path));
  return true;
}

}  // namespace veldor
