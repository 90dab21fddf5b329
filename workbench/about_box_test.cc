// The About box's fixed texts, its size and its link.
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "workbench/about_box.h"

// Stands in for the browser: takes the file URLs the box asks to open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public slots:
  // Must stay a slot with a single QUrl argument: QDesktopServices finds it by its name, "open",
  // through the meta-object.
  void open(const QUrl& url) { opened << url; }

 public:
  // The URLs in order of arrival, so a test can check the number of requests as well as the
  // target.
  QList<QUrl> opened;
};

class AboutBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsNameAndVersionAndClosesOnOK() {
    veldor::AboutBox box;
    QCOMPARE(box.windowTitle(), QString("About Veldor"));
    QCOMPARE(box.findChild<QLabel*>("Version")->text(), QString("Version 1.41"));
    QVERIFY(!box.findChild<QLabel*>("ProductName")->text().isEmpty());
    QCOMPARE(box.size(), QSize(369, 227));
    QPushButton* ok = box.findChild<QPushButton*>("OKButton");
    QCOMPARE(ok->text(), QString("OK"));
    QVERIFY(ok->isDefault());
    box.show();
    // Waits until the window is really on screen before the picture and the click.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // VELDOR_SCREENSHOT_DIR=dir keeps a picture of the box there.
    const QString dir = qEnvironmentVariable("VELDOR_SCREENSHOT_DIR");
    // A picture that cannot be saved, for example because the directory does not exist, fails the
    // test.
    if (!dir.isEmpty()) QVERIFY(box.grab().save(dir + "/about_box.png"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!box.isVisible());
  }

  void MemoHasTheIndexAndTheSections() {
    veldor::AboutBox box;
    const QStringList lines = box.commentMemo()->toPlainText().split('\n');
    // Splitting at line breaks undoes the join in createPanel(), the empty last line included.
    QCOMPARE(lines, veldor::AboutBox::CommentLines());
    QVERIFY(box.commentMemo()->isReadOnly());
    const QStringList index = {"", "Index", "", " * Short Description", " * Version History", " * Known Bugs", ""};
    QCOMPARE(lines.mid(0, index.size()), index);

    const QString separator(48, '-');
    QStringList after_separators;
    // The bound keeps lines[i + 1] inside the list.
    for (int i = 0; i + 1 < lines.size(); ++i)
      if (lines[i] == separator) after_separators << lines[i + 1];
    // Comparing whole lists checks the number of separators and the order of the sections
    // together.
    QCOMPARE(after_separators,
             QStringList({"Short Description", "Version History and near Future", "Known Bugs", "Unknown Bugs"}));
    QCOMPARE(lines[index.size()], separator);

    // Two lines of joke after the title and its blank line, then a blank.
    const int unknown = lines.indexOf("Unknown Bugs");
    // From the title on there are five lines: title, blank, two of text, blank. indexOf() compares
    // whole lines, so it cannot stop at a line that merely contains the title.
    QCOMPARE(lines.size(), unknown + 5);
    QVERIFY(!lines[unknown + 2].isEmpty());
    QVERIFY(!lines[unknown + 3].isEmpty());
    QCOMPARE(lines.last(), QString());
  }

  void HistoryIsNewestFirst() {
    const QStringList lines = veldor::AboutBox::CommentLines();
    const int history = lines.indexOf("Version History and near Future");
    // The space after each number matters: without it " 1.4" would also match the line for 1.41.
    const QStringList versions = {" 2.0 ", " 1.41 ", " 1.4 ", " 1.3 ", " 1.2 ", " 1.1 ", " 1.0 "};
    int at = history;
    for (const QString& v : versions) {
      // Each search starts below the previous match, so a version out of order is not found and
      // fails by name.
      int found = at + 1;
      while (found < lines.size() && !lines[found].startsWith(v)) ++found;
      QVERIFY2(found < lines.size(), qPrintable(v));
      at = found;
    }
    // The oldest version must still lie above the next section's title.
    QVERIFY(at < lines.indexOf("Known Bugs"));
  }

  void LinkOpensTheHelpPage() {
    const QUrl page = veldor::AboutBox::WebPage();
    QCOMPARE(page.toLocalFile(), QDir(QCoreApplication::applicationDirPath()).filePath("help/panelsmenupage.html"));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    veldor::AboutBox box;
    auto* www = box.findChild<QLabel*>("wwwLabel");
    QCOMPARE(www->cursor().shape(), Qt::PointingHandCursor);
    // Emits the label's signal directly, so the test does not depend on where the link text is
    // drawn.
    emit www->linkActivated("page");
    // The handler is global to the process. It is removed before the comparison, because a failing
    // QCOMPARE returns at once and would leave it registered.
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(catcher.opened, QList<QUrl>({page}));
  }

};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
