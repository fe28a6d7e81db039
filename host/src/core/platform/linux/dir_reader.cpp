/*
 * Reads a folder one entry at a time through a directory stream, and opens a child or the parent
 * of an open folder relative to its descriptor. An open ends either in a reader that owns its
 * stream or in one without a stream that carries an errno value. Callers step with next(), and
 * entryIsFolder() then answers for the entry of the latest step.
 */
#include "core/workspace/dir_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lorvane {
namespace {

DIR* asDir(void* handle) {
  return static_cast<DIR*>(handle);
}

constexpr int kOpenFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

}  // namespace

DirReader DirReader::open(const std::string& path) {
  // A NUL byte would silently name a shorter path.
  if (path.find('\0') != std::string::npos) return DirReader(nullptr, ENOENT);
  return fromDescriptor(::open(path.c_str(), kOpenFolderFlags));
}

DirReader DirReader::openChild(const DirReader& parent, std::string_view name) {
  if (!parent.isOpen()) return DirReader(nullptr, EBADF);
  if (name.find('\0') != std::string_view::npos) return DirReader(nullptr, ENOENT);
  // Opening relative to the parent spares the kernel a walk of the whole path on every level.
  const std::string nameText(name);
  return fromDescriptor(
      ::openat(::dirfd(asDir(parent.handle_)), nameText.c_str(), kOpenFolderFlags));
}

DirReader DirReader::openParent(const DirReader& child) {
  if (!child.isOpen()) return DirReader(nullptr, EBADF);
  return fromDescriptor(::openat(::dirfd(asDir(child.handle_)), "..", kOpenFolderFlags));
}

DirReader DirReader::fromDescriptor(int fd) {
  // The open ran as this call's argument, so errno still holds its reason.
  if (fd < 0) return DirReader(nullptr, errno);
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    // fdopendir() owns the descriptor only when it succeeds, so it is closed here, and close() may
    // overwrite errno.
    const int error = errno;
    ::close(fd);
    return DirReader(nullptr, error);
  }
  return DirReader(dir, 0);
}

DirReader::DirReader(DirReader&& other) noexcept
    : handle_(other.handle_),
      error_(other.error_),
      name_(other.name_),
      entryType_(other.entryType_) {
  // Leaves the source nothing to close. The copied name_ stays valid because the stream it points
  // into has not moved.
  other.handle_ = nullptr;
}

DirReader& DirReader::operator=(DirReader&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) ::closedir(asDir(handle_));
    handle_ = other.handle_;
    error_ = other.error_;
    name_ = other.name_;
    entryType_ = other.entryType_;
    other.handle_ = nullptr;
  }
  return *this;
}

DirReader::~DirReader() {
  if (handle_ != nullptr) ::closedir(asDir(handle_));
}

DirReader::Step DirReader::next() {
  if (handle_ == nullptr) return Step::End;
  for (;;) {
    // readdir() returns null both at the end and on an error, and only an error sets errno.
    errno = 0;
    const dirent* entry = ::readdir(asDir(handle_));
    if (entry == nullptr) {
      error_ = errno;
      return error_ == 0 ? Step::End : Step::Failed;
    }
    const char* name = entry->d_name;
    // Skips just "." and ".."; names such as ".a" or "..b" are kept.
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    // The view points into the stream's own entry, which the next step may overwrite, so a name
    // kept longer must be copied.
    name_ = std::string_view(name, std::strlen(name));
    entryType_ = entry->d_type;
    return Step::Entry;
  }
}

bool DirReader::entryIsFolder() const {
  // The entry type is exact for everything but links and file systems that do not report
  // it; only those need a metadata read, which follows the link.
  if (entryType_ == DT_DIR) return true;
  if (entryType_ != DT_LNK && entryType_ != DT_UNKNOWN) return false;
  struct stat info;
  // name_ was cut at the terminator of d_name, so data() serves as a C string. A dangling link
  // fails the call and counts as no folder.
  return ::fstatat(::dirfd(asDir(handle_)), name_.data(), &info, 0) == 0 && S_ISDIR(info.st_mode);
}

FolderIdentity DirReader::identity() const {
  struct stat info;
  if (handle_ == nullptr || ::fstat(::dirfd(asDir(handle_)), &info) != 0) return {};
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace lorvane
