/*
 * Handles POSIX path text as bytes, without touching the file system: "/" is the one separator,
 * and "." and ".." get no special treatment.
 */
#include "core/platform/path_text.h"

namespace lorvane {

bool isPathSeparator(char c) {
  return c == '/';
}

// No POSIX path has a drive or share before its components.
size_t pathPrefixLength(std::string_view) {
  return 0;
}

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string joined;
  joined.reserve(folder.size() + 1 + name.size());
  joined.append(folder);
  if (joined.empty() || !isPathSeparator(joined.back())) joined.push_back(kPathSeparator);
  joined.append(name);
  return joined;
}

// Trims from the end, so "/a/b//" gives "b". The view points into the caller's text and must not
// outlive it.
std::string_view lastPathComponent(std::string_view path) {
  size_t end = path.size();
  while (end > 0 && isPathSeparator(path[end - 1])) --end;
  size_t start = end;
  while (start > 0 && !isPathSeparator(path[start - 1])) --start;
  return path.substr(start, end - start);
}

std::string pathComponentsKey(std::string_view path) {
  // A leading separator makes the path absolute and is kept as its own marker; every other
  // run of separators becomes one.
  std::string key;
  size_t i = 0;
  if (!path.empty() && isPathSeparator(path[0])) key.push_back('/');
  while (i < path.size()) {
    while (i < path.size() && isPathSeparator(path[i])) ++i;
    size_t start = i;
    while (i < path.size() && !isPathSeparator(path[i])) ++i;
    if (i > start) {
      // After the leading marker no second separator is added: "//a///b/" becomes "/a/b".
      if (!key.empty() && key.back() != '/') key.push_back('/');
      key.append(path.substr(start, i - start));
    }
  }
  return key;
}

}  // namespace lorvane
