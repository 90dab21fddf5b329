// Bytes to lines and back: what a file holds must come back byte for byte
// when its lines come back unchanged.
#include <QtTest>

#include "workbench/text_file.h"

Q_DECLARE_METATYPE(veldor::TextEncoding)

namespace {

using veldor::DecodeText;
using veldor::EncodeLines;
using veldor::TextEncoding;
using veldor::TextLayout;

}  // namespace

class TextFileTest : public QObject {
  Q_OBJECT

 private slots:
  void DecodedLinesGiveTheBytesBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<bool>("kept");
    const auto utf8 = TextEncoding::kUtf8, latin1 = TextEncoding::kLatin1;
    QTest::newRow("plain") << QByteArray("SEQ\nSKIP;\n") << "SEQ\nSKIP;" << utf8 << false << true;
    QTest::newRow("no last line end") << QByteArray("SEQ\nSKIP;") << "SEQ\nSKIP;" << utf8
                                      << false << true;
    QTest::newRow("empty") << QByteArray() << "" << utf8 << false << true;
    QTest::newRow("one line end") << QByteArray("\n") << "" << utf8 << false << true;
    QTest::newRow("blank last lines") << QByteArray("a\n\n\n") << "a\n\n" << utf8 << false << true;
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "a\nb" << utf8 << true << true;
    QTest::newRow("UTF-8") << QByteArray("-- caf\xC3\xA9\n") << QString::fromUtf8("-- caf\xC3\xA9")
                           << utf8 << false << true;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFVELDOR\n")
                                     << QString(QChar(0xFEFF)) + "VELDOR" << utf8 << false
                                     << true;
    QTest::newRow("Latin-1") << QByteArray("-- caf\xE9\n") << QString::fromLatin1("-- caf\xE9")
                             << latin1 << false << true;
    QTest::newRow("cut UTF-8 sequence") << QByteArray("a\xC3\n") << QString::fromLatin1("a\xC3")
                                        << latin1 << false << true;
    QTest::newRow("lone CR") << QByteArray("a\rb\n") << "a\rb" << utf8 << false << false;
    QTest::newRow("CR LF and LF mixed") << QByteArray("a\r\nb\n") << "a\nb" << utf8 << true
                                        << false;
  }

  void DecodedLinesGiveTheBytesBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, crlf);
    QFETCH(bool, kept);
    const std::optional<veldor::DecodedText> decoded = DecodeText(bytes);
    QVERIFY(decoded.has_value());
    QCOMPARE(decoded->text, text);
    QCOMPARE(decoded->layout.encoding, encoding);
    QCOMPARE(decoded->layout.crlf, crlf);
    QCOMPARE(decoded->line_ends_kept, kept);
    if (!kept) return;
    int bad_line = 0;
    QCOMPARE(EncodeLines(decoded->text.split('\n'), decoded->layout, &bad_line).value(), bytes);
  }

  void EveryByteButNulSurvivesAsLatin1() {
    QByteArray bytes;
    for (int b = 1; b < 256; ++b) {
      if (b != '\r') bytes += char(b);
    }
    const std::optional<veldor::DecodedText> decoded = DecodeText(bytes);
    QVERIFY(decoded.has_value());
    QCOMPARE(decoded->layout.encoding, TextEncoding::kLatin1);
    int bad_line = 0;
    QCOMPARE(EncodeLines(decoded->text.split('\n'), decoded->layout, &bad_line).value(), bytes);
  }

  void ANulIsNoText() { QVERIFY(!DecodeText(QByteArray("VELDOR\0x", 8)).has_value()); }

  void Latin1HasNoByteForOtherCharacters() {
    TextLayout layout;
    layout.encoding = TextEncoding::kLatin1;
    int bad_line = 0;
    QVERIFY(!EncodeLines({"caf\u00E9", "5 \u20AC"}, layout, &bad_line).has_value());
    QCOMPARE(bad_line, 2);
    layout.encoding = TextEncoding::kUtf8;
    QCOMPARE(EncodeLines({"5 \u20AC"}, layout, &bad_line).value(), QByteArray("5 \xE2\x82\xAC\n"));
  }
};

QTEST_MAIN(TextFileTest)
#include "text_file_test.moc"
