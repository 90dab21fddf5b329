// What one editor's document knows of its file.
#include <QPlainTextEdit>
#include <QtTest>

#include "workbench/document.h"

namespace {

using veldor::DecodeText;
using veldor::EditorDocument;

}  // namespace

class DocumentTest : public QObject {
  Q_OBJECT

 private slots:
  void ALoadedFileGivesItsBytesBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Latin-1") << QByteArray("caf\xE9\n") << true;
    QTest::newRow("no-break space") << QByteArray("a\xC2\xA0" "b\n") << true;
    // The editor takes a paragraph separator for a line end: seen only
    // once the text is in the editor.
    QTest::newRow("paragraph separator") << QByteArray("a\xE2\x80\xA9" "b\n") << false;
    QTest::newRow("lone CR") << QByteArray("a\rb\n") << false;
  }

  void ALoadedFileGivesItsBytesBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, kept);
    QPlainTextEdit editor;
    EditorDocument document(&editor, "NewFile.net", "net");
    QVERIFY(document.untitled());
    document.Load("/x/prog.net", bytes, DecodeText(bytes).value());
    QCOMPARE(document.path(), QString("/x/prog.net"));
    QCOMPARE(document.caption_name(), QString("/x/prog.net"));
    QVERIFY(!document.modified());
    QCOMPARE(document.keeps_file_bytes(), kept);
    int bad_line = 0;
    if (kept) QCOMPARE(document.Bytes(&bad_line).value(), bytes);
  }

  void ANewTextHasNoFileAndTheDefaultLayout() {
    QPlainTextEdit editor;
    EditorDocument document(&editor, "NewFile.net", "net");
    const QByteArray latin1("caf\xE9\r\n");
    document.Load("/x/prog.net", latin1, DecodeText(latin1).value());
    editor.insertPlainText("x");
    QVERIFY(document.modified());
    document.Start("SKIP", "NewFile.txt");
    QVERIFY(document.untitled());
    QVERIFY(!document.modified());
    QCOMPARE(document.caption_name(), QString("NewFile.txt"));
    int bad_line = 0;
    editor.appendPlainText("\u20AC");
    QCOMPARE(document.Bytes(&bad_line).value(), QByteArray("SKIP\n\xE2\x82\xAC\n"));
  }
};

QTEST_MAIN(DocumentTest)
#include "document_test.moc"
