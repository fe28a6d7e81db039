#include "core/platform/export_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "core/platform/path_text.h"

namespace lorvane {
namespace {

// Each browser by the names its packages put on PATH, then the folder its own package
// installs into. Edge first, as on Windows; Chromium last, as the one most Linux machines have.
struct BrowserPlaces {
  std::vector<std::string_view> commandNames;
  std::string_view installedPath;
};

const std::vector<BrowserPlaces>& browserPlaces() {
  static const std::vector<BrowserPlaces> places = {
      {{"microsoft-edge-stable", "microsoft-edge"}, "/opt/microsoft/msedge/msedge"},
      {{"google-chrome-stable", "google-chrome"}, "/opt/google/chrome/chrome"},
      {{"chromium", "chromium-browser"}, "/usr/lib/chromium/chromium"},
  };
  return places;
}

std::vector<std::string> pathFolders() {
  std::vector<std::string> folders;
  const char* value = std::getenv("PATH");
  if (value == nullptr) return folders;
  std::string_view rest(value);
  while (true) {
    const size_t colon = rest.find(':');
    // Without a colon, npos makes this the whole rest. "/usr/bin::bin:/opt" gives "/usr/bin" and
    // "/opt": the empty and the relative entry are dropped.
    const std::string_view folder = rest.substr(0, colon);
    // An empty entry would mean the current folder; a browser is never taken from there.
    if (!folder.empty() && folder.front() == '/') folders.emplace_back(folder);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders;
}

struct FolderAndName {
  std::string folder;
  std::string name;
};

FolderAndName splitTarget(const std::string& target) {
  const size_t slash = target.find_last_of('/');
  if (slash == std::string::npos) return {".", target};
  return {slash == 0 ? std::string("/") : target.substr(0, slash), target.substr(slash + 1)};
}

class OwnedFd {
 public:
  explicit OwnedFd(int fd = -1) : fd_(fd) {}
  ~OwnedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

TargetFacts factsAt(int folder, const std::string& name) {
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {};
    return {TargetKind::Other, {}, errno};
  }
  if (S_ISLNK(info.st_mode)) return {TargetKind::Link, {}, 0};
  if (!S_ISREG(info.st_mode)) return {TargetKind::Other, {}, 0};
  return {TargetKind::RegularFile,
          {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
          0};
}

// A name beside the target that no one else picks: the target's own name after a dot, so a
// leftover is recognisable, with random letters.
std::string scratchName(const std::string& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[10] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    for (unsigned char& byte : random) byte = static_cast<unsigned char>(std::rand());
  }
  std::string out = "." + name.substr(0, 100) + ".";
  for (const unsigned char byte : random) out += kLetters[byte % (sizeof kLetters - 1)];
  return out;
}

int copyAll(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    ssize_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(to, buffer + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += w;
    }
  }
  return ::fsync(to) == 0 ? 0 : errno;
}

// The copy being written beside the target: unnamed while the folder's file system allows
// it (nothing is left behind if the program dies), else under a scratch name removed again
// on every path but success.
class PendingCopy {
 public:
  explicit PendingCopy(int folder) : folder_(folder) {}
  ~PendingCopy() {
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
  }
  PendingCopy(const PendingCopy&) = delete;
  PendingCopy& operator=(const PendingCopy&) = delete;

  int open(const std::string& targetName) {
    fd_.reset(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd_.get() >= 0) return 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::string name = scratchName(targetName);
      const int fd = ::openat(folder_, name.c_str(),
                              O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd >= 0) {
        fd_.reset(fd);
        name_ = std::move(name);
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }
  int fd() const { return fd_.get(); }

  // Gives the copy `name` only if nothing has that name.
  int addAs(const std::string& name) {
    if (name_.empty()) return linkUnnamed(name);
    if (::renameat2(folder_, name_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE) == 0) {
      name_.clear();
      return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link is refused just the same when the name is
    // taken; the scratch name goes in the destructor.
    return ::linkat(folder_, name_.c_str(), folder_, name.c_str(), 0) == 0 ? 0 : errno;
  }

  // Puts the copy in place of the file called `name`, in one step.
  int replace(const std::string& name) {
    if (name_.empty()) {
      std::string scratch = scratchName(name);
      if (int error = linkUnnamed(scratch); error != 0) return error;
      name_ = std::move(scratch);
    }
    if (::renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0) return errno;
    name_.clear();
    return 0;
  }

 private:
  int linkUnnamed(const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    return ::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                           : errno;
  }

  int folder_;
  OwnedFd fd_;
  std::string name_;
};

}  // namespace

TargetFacts inspectTarget(const std::string& target) {
  const FolderAndName parts = splitTarget(target);
  const OwnedFd folder(::open(parts.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return {TargetKind::Other, {}, errno};
  return factsAt(folder.get(), parts.name);
}

Placement placeFinishedFile(const std::string& source, const std::string& target,
                            const std::function<bool(const FileIdentity&)>& isProtected) {
  using Result = Placement::Result;
  const auto failed = [](int error) { return Placement{Result::Failed, error}; };
  const FolderAndName parts = splitTarget(target);
  if (parts.name.empty() || parts.name == "." || parts.name == "..") return failed(EISDIR);
  const OwnedFd folder(::open(parts.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return failed(errno);
  const OwnedFd from(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (from.get() < 0) return failed(errno);

  PendingCopy copy(folder.get());
  if (int error = copy.open(parts.name); error != 0) return failed(error);
  if (int error = copyAll(from.get(), copy.fd()); error != 0) return failed(error);

  // Looked at only now, just before the one step that puts the copy there: the rename acts
  // on the name itself, so even a link put there meanwhile is replaced, never followed.
  const TargetFacts facts = factsAt(folder.get(), parts.name);
  if (facts.systemError != 0) return failed(facts.systemError);
  switch (facts.kind) {
    case TargetKind::Nothing:
      if (int error = copy.addAs(parts.name); error != 0) return failed(error);
      return {};
    case TargetKind::Link:
      return {Result::RefusedLink, 0};
    case TargetKind::Other:
      return {Result::RefusedNotRegular, 0};
    case TargetKind::RegularFile:
      break;
  }
  if (isProtected && isProtected(facts.identity)) return {Result::RefusedOpenDocument, 0};
  if (int error = copy.replace(parts.name); error != 0) return failed(error);
  return {};
}

std::string systemTempFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  // The lookup also fails when the environment names something that is not a folder.
  return error ? std::string("/tmp") : folder.string();
}

namespace {

constexpr const char* kLockName = ".lock";

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderLock lockFolder(const std::string& folder) {
  // Locked under another name first: a sweep that found the lock file before it was held
  // would take the folder for a dead program's.
  const std::string unheld = joinPath(folder, ".lock-new");
  const int fd = ::open(unheld.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return FolderLock();
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      ::rename(unheld.c_str(), joinPath(folder, kLockName).c_str()) != 0) {
    ::unlink(unheld.c_str());
    ::close(fd);
    return FolderLock();
  }
  return FolderLock(fd);
}

PrivateFolder makePrivateFolder(const std::string& parent, std::string_view prefix) {
  std::string pattern = joinPath(parent, std::string(prefix) + "XXXXXX");
  if (::mkdtemp(pattern.data()) == nullptr) return {{}, errno, {}};
  FolderLock lock = lockFolder(pattern);
  return {pattern, 0, std::move(lock)};
}

void sweepStaleFolders(const std::string& parent, const std::vector<std::string_view>& prefixes) {
  DIR* listing = ::opendir(parent.c_str());
  if (listing == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name(entry->d_name);
    for (const std::string_view prefix : prefixes) {
      if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
        names.emplace_back(name);
        break;
      }
    }
  }
  ::closedir(listing);
  for (const std::string& name : names) {
    const std::string folder = joinPath(parent, name);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
      continue;
    }
    const std::string lockPath = joinPath(folder, kLockName);
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // No lock: not a scratch folder of this program's (a user's folder of a similar name, say).
    if (fd < 0) continue;
    // Held while it is removed, so no one starts using it meanwhile.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) removeFolderTree(folder);
    ::close(fd);
  }
}

int writeNewFile(const std::string& path, std::string_view bytes) {
  // O_EXCL fails with EEXIST when the name is taken, even by a dangling link, so existing content
  // is never overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than asked: if 4 of 10 are taken, the next round asks for the
    // remaining 6.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return error;
    }
    done += static_cast<size_t>(n);
  }
  // Linux releases the descriptor even on EINTR, so close() is not repeated. Other errors can be
  // late write failures and are reported.
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

int claimOwnFile(const std::string& path) {
  struct stat info {};
  // lstat() sees a link itself, so a link is refused below, not followed. If lstat() fails, the
  // open reports what is wrong.
  if (::lstat(path.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return EEXIST;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
  }
  // If another entry takes the name after the unlink, O_EXCL makes the claim fail. On success an
  // empty file holds the name.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

void removeFolderTree(const std::string& path) {
  std::error_code ignored;
  // The error_code overload reports file system errors without throwing, and they are dropped
  // here. Links inside the tree are removed, not followed.
  std::filesystem::remove_all(path, ignored);
}

std::optional<std::string> resolvedPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
  return std::string(buffer);
}

bool runningAsAdministrator() {
  return ::geteuid() == 0;
}

std::vector<std::string> pdfBrowserCandidates() {
  const std::vector<std::string> folders = pathFolders();
  std::vector<std::string> candidates;
  // With two PATH folders, Edge yields four command paths and then its install path, all ahead of
  // the first Chrome path.
  for (const BrowserPlaces& browser : browserPlaces()) {
    for (std::string_view name : browser.commandNames) {
      for (const std::string& folder : folders) candidates.push_back(joinPath(folder, name));
    }
    candidates.emplace_back(browser.installedPath);
  }
  return candidates;
}

std::optional<std::string> findPdfBrowser() {
  for (const std::string& candidate : pdfBrowserCandidates()) {
    struct stat info {};
    // stat() follows links, since commands on PATH are often links. The regular file test matters
    // because folders can pass X_OK too.
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace lorvane
