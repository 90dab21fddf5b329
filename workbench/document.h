// EditorDocument: the file behind one of the workbench's editors (the
// program, the equations, the Notebook). Each editor has its own: its
// file's name, or none while it is untitled, the layout its bytes were read
// in (so that they are written back as they were), and whether the editor
// holds those bytes exactly. The changed mark is the editor's own modified
// flag, so everything that edits the text keeps it true.
#ifndef VELDOR_WORKBENCH_DOCUMENT_H_
#define VELDOR_WORKBENCH_DOCUMENT_H_

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "workbench/text_file.h"

class QPlainTextEdit;

namespace veldor {

// The workbench's three editors, each with its document.
enum class EditorKind { kProgram, kEquation, kNotebook };

class EditorDocument {
 public:
  // |untitled_name| is what the caption shows until the text has a file;
  // |suffix| ("net", "equ", "txt") is added to a name the user gives
  // without one.
  EditorDocument(QPlainTextEdit* editor, QString untitled_name, QString suffix);
  EditorDocument(const EditorDocument&) = delete;
  EditorDocument& operator=(const EditorDocument&) = delete;

  QPlainTextEdit* editor() const { return editor_; }
  bool untitled() const { return path_.isEmpty(); }
  // The file's absolute name; "" while untitled.
  const QString& path() const { return path_; }
  const QString& untitled_name() const { return untitled_name_; }
  const QString& suffix() const { return suffix_; }
  // The file's full name, or the untitled name.
  QString caption_name() const { return untitled() ? untitled_name_ : path_; }
  bool modified() const;
  const TextLayout& layout() const { return layout_; }
  // False when writing the text back unchanged would still change bytes
  // of its file (line ends the editor cannot hold as they are).
  bool keeps_file_bytes() const { return keeps_file_bytes_; }

  // The editor shows |decoded|, read from the file |path| as |bytes|, as
  // unchanged.
  void Load(const QString& path, const QByteArray& bytes, const DecodedText& decoded);
  // The editor shows |text|, which belongs to no file yet (New, a fresh
  // equation listing), as unchanged.
  void Start(const QString& text, const QString& untitled_name);
  // The text has just been written to |path|.
  void Saved(const QString& path);

  // The editor's lines, as the user sees them.
  QStringList Lines() const;
  // The editor's lines in the document's layout; nullopt, with *bad_line,
  // when its encoding has no byte for a character.
  std::optional<QByteArray> Bytes(int* bad_line) const;

 private:
  QPlainTextEdit* editor_;
  QString untitled_name_;
  QString suffix_;
  QString path_;
  TextLayout layout_;
  bool keeps_file_bytes_ = true;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_DOCUMENT_H_
