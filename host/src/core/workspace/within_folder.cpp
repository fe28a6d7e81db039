#include "core/workspace/within_folder.h"

#include <string>

#include "core/platform/path_text.h"

namespace lorvane {

bool isWithinFolder(std::string_view path, std::string_view folder) {
  const std::string pathKey = pathComponentsKey(path);
  const std::string folderKey = pathComponentsKey(folder);
  if (folderKey.empty()) return true;
  if (pathKey.compare(0, folderKey.size(), folderKey) != 0) return false;
  if (pathKey.size() == folderKey.size()) return true;
  // The key separates components with one "/"; the only key that ends with one is the root.
  return folderKey.back() == '/' || pathKey[folderKey.size()] == '/';
}

}  // namespace lorvane
