// Where the export's files go on Windows: the scratch folders' locks and their sweep, and the
// finished PDF put in place by the host.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <filesystem>

#include "core/platform/export_files.h"
#include "core/platform/path_text.h"
#include "core/platform/windows/wide_text.h"

namespace lorvane {
namespace {

constexpr const char* kLockName = ".lock";

// An exclusive open is the lock: while it is held no one else can open the file at all.
int openExclusive(const std::string& path, int flags) {
  const std::wstring wide = systemPath(path);
  int fd = -1;
  if (wide.empty() || ::_wsopen_s(&fd, wide.c_str(), flags | _O_BINARY | _O_NOINHERIT, _SH_DENYRW,
                                  _S_IREAD | _S_IWRITE) != 0) {
    return -1;
  }
  return fd;
}

DWORD attributesOf(const std::string& path, DWORD& error) {
  const std::wstring wide = systemPath(path);
  const DWORD attributes =
      wide.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(wide.c_str());
  error = attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : 0;
  return attributes;
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::_close(fd_);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::_close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderLock lockFolder(const std::string& folder) {
  return FolderLock(openExclusive(joinPath(folder, kLockName), _O_RDWR | _O_CREAT | _O_EXCL));
}

void sweepStaleFolders(const std::string& parent, const std::vector<std::string_view>& prefixes) {
  std::error_code error;
  std::filesystem::directory_iterator entries(std::filesystem::path(systemPath(parent)), error);
  if (error) return;
  for (const auto& entry : entries) {
    const std::string name = narrowed(entry.path().filename().wstring());
    bool named = false;
    for (const std::string_view prefix : prefixes) {
      named = named || (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0);
    }
    if (!named || entry.is_symlink(error) || !entry.is_directory(error)) continue;
    const std::string folder = joinPath(parent, name);
    // The private folder admits this user alone, so another user's cannot be opened here.
    const int fd = openExclusive(joinPath(folder, kLockName), _O_RDONLY);
    if (fd < 0) continue;
    ::_close(fd);
    removeFolderTree(folder);
  }
}

TargetFacts inspectTarget(const std::string& target) {
  DWORD error = 0;
  const DWORD attributes = attributesOf(target, error);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (error == ERROR_FILE_NOT_FOUND) return {};
    return {TargetKind::Other, {}, static_cast<int>(error)};
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return {TargetKind::Link, {}, 0};
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {TargetKind::Other, {}, 0};
  const auto identity = fileIdentity(target);
  if (!identity) return {TargetKind::Other, {}, static_cast<int>(::GetLastError())};
  return {TargetKind::RegularFile, *identity, 0};
}

Placement placeFinishedFile(const std::string& source, const std::string& target,
                            const std::function<bool(const FileIdentity&)>& isProtected) {
  using Result = Placement::Result;
  const std::wstring from = systemPath(source);
  const std::wstring to = systemPath(target);
  const std::wstring beside = systemPath(target + ".lorvane-part");
  if (from.empty() || to.empty() || beside.empty()) return {Result::Failed, ERROR_INVALID_NAME};
  // Written whole beside the target first, so the target is either as it was or the new file.
  if (!::CopyFileW(from.c_str(), beside.c_str(), TRUE)) {
    return {Result::Failed, static_cast<int>(::GetLastError())};
  }
  const auto dropCopy = [&] { ::DeleteFileW(beside.c_str()); };
  const TargetFacts facts = inspectTarget(target);
  if (facts.systemError != 0) return dropCopy(), Placement{Result::Failed, facts.systemError};
  switch (facts.kind) {
    case TargetKind::Link:
      return dropCopy(), Placement{Result::RefusedLink, 0};
    case TargetKind::Other:
      return dropCopy(), Placement{Result::RefusedNotRegular, 0};
    case TargetKind::RegularFile:
      if (isProtected && isProtected(facts.identity)) {
        return dropCopy(), Placement{Result::RefusedOpenDocument, 0};
      }
      break;
    case TargetKind::Nothing:
      break;
  }
  // A rename acts on the name itself: a link put there meanwhile is replaced, not followed;
  // where nothing was, a file that appeared meanwhile is not replaced.
  const DWORD flags = facts.kind == TargetKind::RegularFile ? MOVEFILE_REPLACE_EXISTING : 0;
  if (!::MoveFileExW(beside.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    dropCopy();
    return {Result::Failed, static_cast<int>(error)};
  }
  return {};
}

}  // namespace lorvane
