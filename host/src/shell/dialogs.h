#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lorvane {

// One entry of a file dialog's type list: a name the user sees and the extensions it
// admits, without the dot. The extension "*" admits every file.
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct OpenDialogOptions {
  bool directory = false;
  bool multiple = false;
  std::string title;  // empty: the platform's own title
  std::vector<FileFilter> filters;
};

struct SaveDialogOptions {
  std::string title;
  // A folder, or a file whose folder is shown and whose name is suggested. Empty: neither.
  std::string defaultPath;
  std::vector<FileFilter> filters;
};

enum class MessageKind { kInfo, kWarning, kError };
enum class MessageButtons { kOk, kYesNo };

struct MessageOptions {
  std::string message;
  std::string title;
  MessageKind kind = MessageKind::kInfo;
  MessageButtons buttons = MessageButtons::kOk;
};

// The platform's dialogs, modal to the main window. Each call shows its dialog and returns
// at once; `done` runs later, exactly once, on the main thread, unless the process ends
// first. Paths come back as text, a name that is not valid UTF-8 with U+FFFD in it.
// Main thread only.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The chosen files or folders; none when the user cancelled.
  virtual void chooseToOpen(const OpenDialogOptions& options,
                            std::function<void(std::vector<std::string>)> done) = 0;
  // The chosen path; nothing when the user cancelled.
  virtual void chooseToSave(const SaveDialogOptions& options,
                            std::function<void(std::optional<std::string>)> done) = 0;
  // True when the user answered OK or Yes.
  virtual void showMessage(const MessageOptions& options, std::function<void(bool)> done) = 0;
};

}  // namespace lorvane
