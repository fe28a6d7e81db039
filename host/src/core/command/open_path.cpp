/*
 * Checks a path before the desktop's opener sees it, so that a missing path, one that is neither
 * file nor folder, and a refusal by the opener each get a message of their own.
 */
#include "core/command/open_path.h"

#include "core/command/command_messages.h"
#include "core/fs/file_kind.h"
#include "core/fs/fs_messages.h"

namespace lorvane {

Outcome openPathExternal(const std::string& path, Opener& opener) {
  if (!pathExists(path)) return Outcome::failure(std::string(kPathMissingPrefix) + path);
  if (!isRegularFile(path) && !isFolder(path)) {
    return Outcome::failure(std::string(kNotAFileOrFolderPrefix) + path);
  }
  if (const Result<void> opened = opener.openPath(path); !opened.ok()) {
    return Outcome::failure(std::string(kOpenFailedPrefix) + opened.error());
  }
  return Outcome::success(nullptr);
}

}  // namespace lorvane
