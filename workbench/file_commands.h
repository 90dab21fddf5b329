// FileCommands: New, Open, Save, Save As, Print and Print Setup over the
// workbench's three documents (the program, the equations, the Notebook),
// and which of them is current: the one the user last worked in, on which
// the file and edit commands act. The window wires the commands to its
// actions and shows what they report: the caption, the tab of an opened
// file, the templates' numbering of a new program.
#ifndef VELDOR_WORKBENCH_FILE_COMMANDS_H_
#define VELDOR_WORKBENCH_FILE_COMMANDS_H_

#include <QObject>
#include <QString>
#include <array>
#include <memory>

#include "workbench/document.h"

class QByteArray;
class QPlainTextEdit;
class QPrinter;
class QWidget;

namespace veldor {

struct DecodedText;
struct WindowPrompts;

class FileCommands : public QObject {
  Q_OBJECT

 public:
  // The documents of the three editors; |prompts| asks the user, |window|
  // is the parent of the print dialogs. Both outlive this.
  FileCommands(QPlainTextEdit* program, QPlainTextEdit* equations, QPlainTextEdit* notebook,
               WindowPrompts& prompts, QWidget* window);
  ~FileCommands() override;

  EditorDocument& document(EditorKind kind) { return *documents_[int(kind)]; }
  const EditorDocument& document(EditorKind kind) const { return *documents_[int(kind)]; }
  EditorKind current() const { return current_; }
  void setCurrent(EditorKind kind);
  // From now on the editor that gets the focus is current, and the tab's
  // editor is again when |notebook_window|, the Notebook's, is hidden.
  void followFocus(QWidget* notebook_window);

  // |kind|'s editor shows |text|, which belongs to no file yet, as
  // unchanged, under |untitled_name|.
  void startUntitled(EditorKind kind, const QString& text, const QString& untitled_name);

  // The command line's file: loaded into the program editor when the name
  // ends in "NET" (any case), into the equation editor otherwise. Returns
  // false, after saying why, when the file cannot be read (or the user
  // declines a file that is not UTF-8).
  bool LoadStartFile(const QString& name);

  // Whether the window may close: each changed text has been saved or the
  // user did not want it saved. The Notebook is a scratch pad: only a text
  // the user keeps in a file is asked about.
  bool mayClose();

 public slots:
  void newFile();
  void open();
  bool save();
  bool saveAs();
  void print();
  void printSetup();

 signals:
  // The current document, its name or its changed mark has changed.
  void captionChanged();
  // The program editor holds a program afresh: the templates number their
  // names from the start again.
  void newProgram();
  // Open has loaded a file into |kind|'s editor.
  void opened(veldor::EditorKind kind);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool maybeSave(EditorKind kind, const QString& question);
  bool saveDocument(EditorKind kind);
  bool saveDocumentAs(EditorKind kind);
  QString proposedSaveName(EditorKind kind) const;
  QString dialogFolder(EditorKind kind) const;
  bool heldByAnotherEditor(const QString& path, const EditorDocument& document) const;
  bool readFile(const QString& name, QByteArray* bytes, DecodedText* text);
  bool writeFile(const QString& name, EditorDocument& document);
  void loadInto(EditorKind kind, const QString& name, const QByteArray& bytes,
                const DecodedText& text);

  WindowPrompts& prompts_;
  QWidget* window_;
  QWidget* notebook_window_ = nullptr;
  std::array<std::unique_ptr<EditorDocument>, 3> documents_;
  EditorKind current_ = EditorKind::kProgram;
  // The editor of the Editor or Equations tab last current: current again
  // when the Notebook is put away.
  EditorKind tab_editor_ = EditorKind::kProgram;
  // Where the last file dialog ended, for the next one of an untitled text.
  QString last_folder_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_FILE_COMMANDS_H_
