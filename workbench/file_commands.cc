#include "workbench/file_commands.h"

#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>

#include "workbench/text_file.h"
#include "workbench/window_prompts.h"

namespace veldor {

namespace {

const char kOpenFilter[] =
    "Veldor Files (*.net);;Equation Files (*.equ);;Text Files (*.txt);;"
    "All Files (*.*)";
const char kSaveFilter[] =
    "Veldor Files (*.net);;Equation Files (*.equ);;Text Files (*.txt);;"
    "All Files (*.*)";

// A program file goes to the program editor, whichever editor is current.
bool IsProgramFile(const QString& name) {
  return QFileInfo(name).suffix().compare("net", Qt::CaseInsensitive) == 0;
}

QString Native(const QString& name) { return QDir::toNativeSeparators(name); }

}  // namespace

FileCommands::FileCommands(QPlainTextEdit* program, QPlainTextEdit* equations,
                           QPlainTextEdit* notebook, WindowPrompts& prompts, QWidget* window)
    : QObject(window), prompts_(prompts), window_(window) {
  documents_[int(EditorKind::kProgram)] =
      std::make_unique<EditorDocument>(program, tr("NewFile.net"), "net");
  documents_[int(EditorKind::kEquation)] =
      std::make_unique<EditorDocument>(equations, tr("NewFile.equ"), "equ");
  documents_[int(EditorKind::kNotebook)] =
      std::make_unique<EditorDocument>(notebook, tr("NewFile.txt"), "txt");
  for (const auto& document : documents_) {
    connect(document->editor()->document(), &QTextDocument::modificationChanged, this,
            &FileCommands::captionChanged);
  }
}

FileCommands::~FileCommands() = default;

void FileCommands::setCurrent(EditorKind kind) {
  current_ = kind;
  if (kind != EditorKind::kNotebook) tab_editor_ = kind;
  emit captionChanged();
}

void FileCommands::followFocus(QWidget* notebook_window) {
  notebook_window_ = notebook_window;
  for (const auto& document : documents_) document->editor()->installEventFilter(this);
  notebook_window_->installEventFilter(this);
}

bool FileCommands::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (EditorKind kind : {EditorKind::kProgram, EditorKind::kEquation, EditorKind::kNotebook}) {
      if (watched == document(kind).editor()) setCurrent(kind);
    }
  } else if (event->type() == QEvent::Hide && watched == notebook_window_ &&
             current_ == EditorKind::kNotebook) {
    setCurrent(tab_editor_);
  }
  return QObject::eventFilter(watched, event);
}

void FileCommands::startUntitled(EditorKind kind, const QString& text,
                                 const QString& untitled_name) {
  document(kind).Start(text, untitled_name);
  emit captionChanged();
}

void FileCommands::newFile() {
  if (!maybeSave(current_, tr("Save Changes?"))) return;
  document(current_).Start({}, tr("NewFile.txt"));
  if (current_ == EditorKind::kProgram) emit newProgram();
  emit captionChanged();
}

void FileCommands::open() {
  const QString name = prompts_.open_file_name({tr(kOpenFilter), dialogFolder(current_), {}});
  if (name.isEmpty()) return;
  last_folder_ = QFileInfo(name).absolutePath();
  const EditorKind target = IsProgramFile(name) ? EditorKind::kProgram : current_;
  // Two editors on one file could not both save it.
  if (heldByAnotherEditor(QFileInfo(name).absoluteFilePath(), document(target))) {
    prompts_.fail(tr("\"%1\" is open in another editor.").arg(Native(name)));
    return;
  }
  if (!maybeSave(target, tr("Save Changes?"))) return;
  QByteArray bytes;
  DecodedText text;
  if (!readFile(name, &bytes, &text)) return;
  loadInto(target, name, bytes, text);
  emit opened(target);
}

bool FileCommands::save() { return saveDocument(current_); }

bool FileCommands::saveAs() { return saveDocumentAs(current_); }

bool FileCommands::LoadStartFile(const QString& name) {
  const EditorKind target =
      name.endsWith("NET", Qt::CaseInsensitive) ? EditorKind::kProgram : EditorKind::kEquation;
  QByteArray bytes;
  DecodedText text;
  if (!readFile(name, &bytes, &text)) return false;
  loadInto(target, name, bytes, text);
  return true;
}

void FileCommands::print() {
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  QPrintDialog dialog(printer_.get(), window_);
  if (dialog.exec() != QDialog::Accepted) return;
  QTextDocument text;
  text.setPlainText(document(current_).editor()->toPlainText());
  text.print(printer_.get());
}

void FileCommands::printSetup() {
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  QPageSetupDialog dialog(printer_.get(), window_);
  dialog.exec();
}

bool FileCommands::mayClose() {
  return maybeSave(EditorKind::kProgram, tr("Save Program Changes?")) &&
         maybeSave(EditorKind::kEquation, tr("Save Equation Changes?")) &&
         (document(EditorKind::kNotebook).untitled() ||
          maybeSave(EditorKind::kNotebook, tr("Save Notebook Changes?")));
}

// Whether the text may go: it is unchanged, the user did not want it
// saved, or it has been saved. Cancel, a cancelled Save dialog and a
// failed write keep it, and the command that asked stops.
bool FileCommands::maybeSave(EditorKind kind, const QString& question) {
  if (!document(kind).modified()) return true;
  switch (prompts_.ask_to_save(question)) {
    case SaveAnswer::kYes:
      return saveDocument(kind);
    case SaveAnswer::kNo:
      return true;
    case SaveAnswer::kCancel:
      return false;
  }
  return false;
}

bool FileCommands::saveDocument(EditorKind kind) {
  EditorDocument& text = document(kind);
  if (text.untitled()) return saveDocumentAs(kind);
  return writeFile(text.path(), text);
}

bool FileCommands::saveDocumentAs(EditorKind kind) {
  EditorDocument& text = document(kind);
  QString name =
      prompts_.save_file_name({tr(kSaveFilter), proposedSaveName(kind), text.suffix()});
  if (name.isEmpty()) return false;
  last_folder_ = QFileInfo(name).absolutePath();
  if (QFileInfo(name).suffix().isEmpty()) {
    if (!name.endsWith('.')) name += '.';
    name += text.suffix();
    // The dialog asked about the name without the suffix.
    if (QFileInfo::exists(name) &&
        !prompts_.confirm(tr("\"%1\" already exists.\nDo you want to replace it?")
                              .arg(Native(name)))) {
      return false;
    }
  }
  return writeFile(name, text);
}

// An untitled listing is offered beside its program, under its name.
QString FileCommands::proposedSaveName(EditorKind kind) const {
  const EditorDocument& text = document(kind);
  if (!text.untitled()) return text.path();
  const EditorDocument& program = document(EditorKind::kProgram);
  if (kind == EditorKind::kEquation && !program.untitled()) {
    const QFileInfo info(program.path());
    return info.dir().filePath(info.completeBaseName() + ".equ");
  }
  return QDir(dialogFolder(kind)).filePath(QFileInfo(text.untitled_name()).completeBaseName() +
                                           "." + text.suffix());
}

// A dialog starts in the folder of the text's file, or else of the
// program's, or else where the last dialog ended.
QString FileCommands::dialogFolder(EditorKind kind) const {
  for (EditorKind owner : {kind, EditorKind::kProgram}) {
    const EditorDocument& text = document(owner);
    if (!text.untitled()) return QFileInfo(text.path()).absolutePath();
  }
  return last_folder_.isEmpty() ? QDir::currentPath() : last_folder_;
}

bool FileCommands::heldByAnotherEditor(const QString& path,
                                       const EditorDocument& document) const {
  for (const auto& other : documents_) {
    if (other.get() != &document && other->path() == path) return true;
  }
  return false;
}

// Bytes that are not UTF-8 and line ends the editor cannot keep are
// shown before the file opens; its bytes are written back as they were.
bool FileCommands::readFile(const QString& name, QByteArray* bytes, DecodedText* text) {
  QFile file(name);
  if (!QFileInfo(name).isFile()) {
    prompts_.fail(tr("Cannot open file \"%1\": it does not exist.").arg(Native(name)));
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    prompts_.fail(tr("Cannot read file \"%1\": %2.").arg(Native(name), file.errorString()));
    return false;
  }
  *bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    prompts_.fail(tr("Cannot read file \"%1\": %2.").arg(Native(name), file.errorString()));
    return false;
  }
  std::optional<DecodedText> decoded = DecodeText(*bytes);
  if (!decoded) {
    prompts_.fail(tr("\"%1\" is not a text file.").arg(Native(name)));
    return false;
  }
  QString warning;
  if (decoded->layout.encoding == TextEncoding::kLatin1) {
    warning = tr("\"%1\" is not UTF-8 text: it opens as Latin-1, and saving writes its "
                 "bytes back as they were.").arg(Native(name));
  }
  if (!decoded->line_ends_kept) {
    warning += (warning.isEmpty() ? tr("\"%1\" has").arg(Native(name)) : tr(" It also has")) +
               tr(" line ends that the editor cannot keep as they are (a CR without LF, or "
                  "CR LF mixed with LF); saving it over them asks first.");
  }
  if (!warning.isEmpty() && !prompts_.confirm(warning + "\n" + tr("Open it?"))) return false;
  *text = std::move(*decoded);
  return true;
}

// QSaveFile writes beside the old file and renames at commit, so a failed
// write leaves the old file as it was.
bool FileCommands::writeFile(const QString& name, EditorDocument& document) {
  const QString path = QFileInfo(name).absoluteFilePath();
  if (heldByAnotherEditor(path, document)) {
    prompts_.fail(tr("Cannot write file \"%1\": another editor holds it.").arg(Native(name)));
    return false;
  }
  int bad_line = 0;
  const std::optional<QByteArray> bytes = document.Bytes(&bad_line);
  if (!bytes) {
    prompts_.fail(tr("Cannot write file \"%1\" as Latin-1: line %2 has a character "
                     "that Latin-1 does not have.").arg(Native(name)).arg(bad_line));
    return false;
  }
  if (path == document.path() && !document.keeps_file_bytes() &&
      !prompts_.confirm(tr("Saving \"%1\" changes line ends that the editor could not keep "
                           "as they were. Save it anyway?").arg(Native(name)))) {
    return false;
  }
  // A file without write permission stays as it is, also for a user whom
  // the system would let replace it.
  const QFileInfo existing(path);
  if (existing.exists() &&
      !(existing.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                  QFileDevice::WriteOther))) {
    prompts_.fail(tr("Cannot write file \"%1\": it is read-only.").arg(Native(name)));
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() ||
      !file.commit()) {
    prompts_.fail(tr("Cannot write file \"%1\": %2.").arg(Native(name), file.errorString()));
    return false;
  }
  document.Saved(path);
  emit captionChanged();
  return true;
}

void FileCommands::loadInto(EditorKind kind, const QString& name, const QByteArray& bytes,
                            const DecodedText& text) {
  document(kind).Load(QFileInfo(name).absoluteFilePath(), bytes, text);
  if (kind == EditorKind::kProgram) emit newProgram();
  emit captionChanged();
}

}  // namespace veldor
