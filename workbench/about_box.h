// AboutBox: the modeless "About Veldor" window. It names the product and
// its version, and its memo holds a short description, the version history
// and the known bugs. The link under the version opens the workbench's help
// page in the default browser.
#ifndef VELDOR_WORKBENCH_ABOUT_BOX_H_
#define VELDOR_WORKBENCH_ABOUT_BOX_H_

#include <QDialog>
#include <QStringList>
#include <QUrl>

class QLabel;
class QPlainTextEdit;

namespace veldor {

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);

  // The memo's lines, in order.
  static QStringList CommentLines();

  // The page the link opens: help/panelsmenupage.html beside the executable.
  static QUrl WebPage();

  QPlainTextEdit* commentMemo() const { return comment_memo_; }

 public slots:
  // Opens WebPage() in the default browser.
  void startWebBrowser();

 private:
  QWidget* createPanel();

  QPlainTextEdit* comment_memo_ = nullptr;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_ABOUT_BOX_H_
