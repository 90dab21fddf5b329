// How a text file's bytes become an editor's lines and go back to bytes
// without changing one the user did not change. Beside the text the
// workbench keeps the file's layout: its encoding (UTF-8, or Latin-1 for
// bytes that are not UTF-8, which maps every byte to one character and so
// gives each byte back), its kind of line end and whether its last line
// ends with one. Writing the lines in that layout gives the same bytes.
#ifndef VELDOR_WORKBENCH_TEXT_FILE_H_
#define VELDOR_WORKBENCH_TEXT_FILE_H_

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace veldor {

enum class TextEncoding {
  kUtf8,    // the bytes were UTF-8 (a new text is written as UTF-8)
  kLatin1,  // the bytes were not UTF-8; each byte is one character
};

struct TextLayout {
  TextEncoding encoding = TextEncoding::kUtf8;
  // Lines end in CR LF rather than LF.
  bool crlf = false;
  // The last line ends with a line end too (a file of no bytes: false).
  bool last_line_ended = true;
};

// What a file's bytes say as text.
struct DecodedText {
  // The lines, separated by '\n'.
  QString text;
  TextLayout layout;
  // False when the file has line ends an editor cannot hold as they are:
  // a CR without LF (an editor takes it for a line end), or CR LF and LF
  // mixed. Writing the lines back in |layout| changes those bytes.
  bool line_ends_kept = true;
};

// nullopt when |bytes| hold a NUL: that is no text file.
std::optional<DecodedText> DecodeText(const QByteArray& bytes);

// |lines| as bytes in |layout|. nullopt when the encoding has no byte for
// a character; *bad_line is then the first line (from 1) that has one.
std::optional<QByteArray> EncodeLines(const QStringList& lines, const TextLayout& layout,
                                      int* bad_line);

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_TEXT_FILE_H_
