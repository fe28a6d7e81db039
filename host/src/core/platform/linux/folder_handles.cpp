#include "core/platform/linux/folder_handles.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lorvane {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Takes over `fd` (or a failed open's -1 with errno set).
OpenFolder adopt(int fd) {
  if (fd < 0) return nullptr;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return OpenFolder(dir);
}

}  // namespace

FolderId folderIdOf(DIR* folder) {
  struct stat info;
  if (folder == nullptr || ::fstat(::dirfd(folder), &info) != 0) return {};
  return {info.st_dev, info.st_ino};
}

OpenFolder openFolderAt(const std::string& path, bool followLast) {
  // A NUL byte would silently name a shorter path.
  if (path.empty() || path.find('\0') != std::string::npos) {
    errno = ENOENT;
    return nullptr;
  }
  const int lastFlags = kFolderFlags | (followLast ? 0 : O_NOFOLLOW);
  if (path.size() < PATH_MAX) return adopt(::open(path.c_str(), lastFlags));
  // Each piece ends before a separator and stays below the system's bound.
  int base = AT_FDCWD;
  size_t start = 0;
  const auto closeBase = [&base] {
    if (base != AT_FDCWD) ::close(base);
  };
  while (path.size() - start >= PATH_MAX) {
    const size_t cut = path.rfind('/', start + PATH_MAX - 1);
    if (cut == std::string::npos || cut < start) {
      closeBase();
      errno = ENAMETOOLONG;
      return nullptr;
    }
    if (cut == start && start > 0) {  // an empty component between two separators
      start = cut + 1;
      continue;
    }
    // A piece that is only the leading separator names the top folder.
    const std::string piece = cut == start ? std::string("/") : path.substr(start, cut - start);
    const int next = ::openat(base, piece.c_str(), kFolderFlags);
    const int error = errno;
    closeBase();
    if (next < 0) {
      errno = error;
      return nullptr;
    }
    base = next;
    start = cut + 1;
  }
  const std::string rest = start == path.size() ? std::string(".") : path.substr(start);
  const int fd = ::openat(base, rest.c_str(), lastFlags);
  const int error = errno;
  closeBase();
  errno = error;
  return adopt(fd);
}

OpenFolder openSubfolder(DIR* parent, const std::string& name) {
  if (name.find('\0') != std::string::npos) {
    errno = ENOENT;
    return nullptr;
  }
  return adopt(::openat(::dirfd(parent), name.c_str(), kFolderFlags | O_NOFOLLOW));
}

OpenFolder openParentFolder(DIR* child) {
  return adopt(::openat(::dirfd(child), "..", kFolderFlags));
}

}  // namespace lorvane
