#include "core/fs/file_kind.h"

#include <sys/stat.h>

namespace lorvane {

namespace {

// A path with a NUL byte would name a shorter path to the system: it names nothing.
bool statThrough(const std::string& path, struct stat& info) {
  return path.find('\0') == std::string::npos && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

bool pathExists(const std::string& path) {
  struct stat info;
  return statThrough(path, info);
}

bool isFolder(const std::string& path) {
  struct stat info;
  return statThrough(path, info) && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string& path) {
  struct stat info;
  return statThrough(path, info) && S_ISREG(info.st_mode);
}

}  // namespace lorvane
