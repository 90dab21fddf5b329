// WindowPrompts: what the workbench asks and tells the user. The defaults
// are modal boxes and the platform's file dialogs; tests put scripted
// answers in their place.
#ifndef VELDOR_WORKBENCH_WINDOW_PROMPTS_H_
#define VELDOR_WORKBENCH_WINDOW_PROMPTS_H_

#include <QString>
#include <functional>

class QWidget;

namespace veldor {

// What a file dialog is asked for.
struct FileRequest {
  // "Veldor Files (*.net);;..."
  QString filter;
  // Open: the folder to show. Save: the proposed file, in its folder.
  QString start;
  // Save: what a name without a suffix gets ("net", "equ", "txt").
  QString suffix;
};

// The answers to "Save Changes?" and its kin.
enum class SaveAnswer { kYes, kNo, kCancel };

struct WindowPrompts {
  // A question with Yes and No; true for Yes.
  std::function<bool(const QString& question)> confirm;
  // Whether to save a changed text before it goes: Yes, No or Cancel.
  std::function<SaveAnswer(const QString& question)> ask_to_save;
  // Plain information with OK.
  std::function<void(const QString& text)> inform;
  // A failed command (a file that cannot be read or written, a field that
  // is not a number).
  std::function<void(const QString& text)> fail;
  // A file name to open or to save under, "" when the user cancels.
  std::function<QString(const FileRequest& request)> open_file_name;
  std::function<QString(const FileRequest& request)> save_file_name;
};

// Message boxes over |window|, titled with its caption at the time they
// show, and the platform's file dialogs.
WindowPrompts DefaultPrompts(QWidget* window);

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_WINDOW_PROMPTS_H_
