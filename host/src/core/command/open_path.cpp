#include "core/command/open_path.h"

#include "core/fs/file_kind.h"

namespace lorvane {

Outcome openPathExternal(const std::string& path, Opener& opener) {
  if (!pathExists(path)) return Outcome::failure("路径不存在: " + path);
  if (!isRegularFile(path) && !isFolder(path)) {
    return Outcome::failure("不是有效文件或文件夹: " + path);
  }
  if (auto error = opener.openPath(path)) return Outcome::failure("打开失败: " + *error);
  return Outcome::success(nullptr);
}

}  // namespace lorvane
