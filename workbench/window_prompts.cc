#include "workbench/window_prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace veldor {

WindowPrompts DefaultPrompts(QWidget* window) {
  WindowPrompts prompts;
  prompts.confirm = [window](const QString& question) {
    return QMessageBox::question(window, window->windowTitle(), question,
                                 QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  prompts.inform = [window](const QString& text) {
    QMessageBox::information(window, window->windowTitle(), text);
  };
  prompts.fail = [window](const QString& text) {
    QMessageBox::critical(window, window->windowTitle(), text);
  };
  prompts.ask_to_save = [window](const QString& question) {
    switch (QMessageBox::question(window, window->windowTitle(), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
      case QMessageBox::Yes:
        return SaveAnswer::kYes;
      case QMessageBox::No:
        return SaveAnswer::kNo;
      default:
        return SaveAnswer::kCancel;
    }
  };
  prompts.open_file_name = [window](const FileRequest& request) {
    return QFileDialog::getOpenFileName(window, QObject::tr("Open"), request.start,
                                        request.filter);
  };
  prompts.save_file_name = [window](const FileRequest& request) {
    const QFileInfo proposed(request.start);
    QFileDialog dialog(window, QObject::tr("Save As"), proposed.absolutePath(),
                       request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.suffix);
    for (const QString& filter : dialog.nameFilters()) {
      if (filter.contains("*." + request.suffix + ")")) dialog.selectNameFilter(filter);
    }
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
  };
  return prompts;
}

}  // namespace veldor
