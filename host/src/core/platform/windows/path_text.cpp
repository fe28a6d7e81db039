#include "core/platform/path_text.h"

namespace lorvane {
namespace {

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

size_t componentEnd(std::string_view path, size_t from) {
  while (from < path.size() && !isPathSeparator(path[from])) ++from;
  return from;
}

// The prefix of `path` as the key spells it: "c:" for a drive, "//server/share" for a share,
// "//?/c:" and "//?/unc/..." for the extended forms, "//./name" for a device. Empty when the
// path has none. `length` receives how much of the path it covers.
std::string prefixKey(std::string_view path, size_t& length) {
  length = 0;
  if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') {
    length = 2;
    return {folded(path[0]), ':'};
  }
  if (path.size() < 2 || !isPathSeparator(path[0]) || !isPathSeparator(path[1])) return {};
  // Two leading separators: a share, or the "?" and "." forms, each followed by names.
  size_t at = 2;
  size_t end = componentEnd(path, at);
  const std::string_view first = path.substr(at, end - at);
  if (first.empty()) return {};
  std::string key = "//";
  if (first == "?" || first == ".") {
    key.append(first);
    at = end < path.size() ? end + 1 : end;
    end = componentEnd(path, at);
    std::string_view second = path.substr(at, end - at);
    key.push_back('/');
    if (second.size() == 2 && isAsciiLetter(second[0]) && second[1] == ':') {
      key.push_back(folded(second[0]));
      key.push_back(':');
      length = end;
      return key;
    }
    key.append(second);
    if (first == "?" && (second == "UNC" || second == "unc")) {
      // \\?\UNC\server\share
      for (int part = 0; part < 2 && end < path.size(); ++part) {
        at = end + 1;
        end = componentEnd(path, at);
        key.push_back('/');
        key.append(path.substr(at, end - at));
      }
    }
    length = end;
    return key;
  }
  key.append(first);
  if (end < path.size()) {
    at = end + 1;
    end = componentEnd(path, at);
    key.push_back('/');
    key.append(path.substr(at, end - at));
  }
  length = end;
  return key;
}

}  // namespace

bool isPathSeparator(char c) {
  return c == '\\' || c == '/';
}

size_t pathPrefixLength(std::string_view path) {
  size_t length = 0;
  prefixKey(path, length);
  return length;
}

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string joined;
  joined.reserve(folder.size() + 1 + name.size());
  joined.append(folder);
  if (joined.empty() || !isPathSeparator(joined.back())) joined.push_back(kPathSeparator);
  joined.append(name);
  return joined;
}

std::string_view lastPathComponent(std::string_view path) {
  // "C:", "\\server\share" and the like name no component of their own.
  const size_t prefix = pathPrefixLength(path);
  size_t end = path.size();
  while (end > prefix && isPathSeparator(path[end - 1])) --end;
  size_t start = end;
  while (start > prefix && !isPathSeparator(path[start - 1])) --start;
  return path.substr(start, end - start);
}

std::string pathComponentsKey(std::string_view path) {
  // The prefix (its drive letter folded), then "/" when the path is rooted, then the names
  // joined by one "/": "C:\a//b" and "c:/a/b" give one key, "C:a" (relative to the drive's
  // current folder) another.
  size_t i = 0;
  std::string key = prefixKey(path, i);
  const bool shared = key.size() >= 2 && key[0] == '/' && key[1] == '/';
  if (shared || (i < path.size() && isPathSeparator(path[i]))) key.push_back('/');
  bool first = true;
  while (i < path.size()) {
    while (i < path.size() && isPathSeparator(path[i])) ++i;
    const size_t start = i;
    i = componentEnd(path, i);
    if (i > start) {
      if (!first || (!key.empty() && key.back() != '/' && key.back() != ':')) key.push_back('/');
      key.append(path.substr(start, i - start));
      first = false;
    }
  }
  return key;
}

}  // namespace lorvane
