#include "workbench/text_file.h"

#include <QStringDecoder>

namespace veldor {

namespace {

// A byte order mark stays in the text as a character, so that it is
// written back.
std::optional<QString> FromUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
  QString text = decoder(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<DecodedText> DecodeText(const QByteArray& bytes) {
  if (bytes.contains('\0')) return std::nullopt;
  DecodedText decoded;
  if (std::optional<QString> text = FromUtf8(bytes)) {
    decoded.text = *text;
  } else {
    decoded.text = QString::fromLatin1(bytes);
    decoded.layout.encoding = TextEncoding::kLatin1;
  }
  const qsizetype crlf_count = bytes.count("\r\n");
  const qsizetype lf_count = bytes.count('\n');
  decoded.layout.crlf = crlf_count > 0;
  if (decoded.layout.crlf) decoded.text.replace("\r\n", "\n");
  const bool mixed = crlf_count > 0 && crlf_count < lf_count;
  decoded.line_ends_kept = !mixed && !decoded.text.contains('\r');
  decoded.layout.last_line_ended = decoded.text.endsWith('\n');
  if (decoded.layout.last_line_ended) decoded.text.chop(1);
  return decoded;
}

std::optional<QByteArray> EncodeLines(const QStringList& lines, const TextLayout& layout,
                                      int* bad_line) {
  const QString line_end = layout.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
  if (layout.encoding == TextEncoding::kLatin1) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
      for (const QChar c : lines[i]) {
        if (c.unicode() > 0xFF) {
          *bad_line = static_cast<int>(i + 1);
          return std::nullopt;
        }
      }
    }
  }
  QString text = lines.join(line_end);
  if (layout.last_line_ended) text += line_end;
  return layout.encoding == TextEncoding::kLatin1 ? text.toLatin1() : text.toUtf8();
}

}  // namespace veldor
