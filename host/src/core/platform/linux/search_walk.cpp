/*
 * Walks the roots depth first and hands Markdown file names to the caller in batches, each with a
 * descriptor of their folder, so files are opened relative to it and not by full path. Entering a
 * folder reads its entries in one go and pushes a level that lists its subfolders; the loop in
 * root() then steps through those, holding one current folder handle and climbing back up by
 * identity check. The set of folders met is shared by all roots of a walk. The receiver opens
 * names through FolderFiles and reads them with OpenedFile.
 */
#include "core/search/search_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#include "core/paths/markdown_path.h"
#include "core/platform/linux/folder_handles.h"
#include "core/platform/path_text.h"
#include "core/workspace/ignored_dir_name.h"

namespace lorvane {
namespace {

// A name may have changed kind since it was listed: O_NOFOLLOW refuses a link, and O_NONBLOCK
// keeps a FIFO from blocking the open until readAll rejects it.
constexpr int kFileFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;

// One folder on the way from the root to the current one. `next` indexes the subfolder to visit
// next; `id` tells whether a reopened folder is still the same one.
struct Level {
  std::string path;
  FolderId id;
  std::vector<std::string> subfolders;  // never links; in enumeration order
  size_t next = 0;
  int depth = 0;
};

enum class EntryKind { kFolder, kFile, kLink, kOther };

EntryKind kindOf(DIR* folder, const dirent* entry) {
  switch (entry->d_type) {
    case DT_DIR:
      return EntryKind::kFolder;
    case DT_REG:
      return EntryKind::kFile;
    case DT_LNK:
      return EntryKind::kLink;
    // Some file systems don't fill in d_type, so these entries need a stat.
    case DT_UNKNOWN:
      break;
    default:
      return EntryKind::kOther;
  }
  struct stat info;
  if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return EntryKind::kFile;  // judged by name; the open tells
  }
  if (S_ISDIR(info.st_mode)) return EntryKind::kFolder;
  if (S_ISLNK(info.st_mode)) return EntryKind::kLink;
  return S_ISREG(info.st_mode) ? EntryKind::kFile : EntryKind::kOther;
}

// Tries the parent of the folder just left, then the stored path. Either must match the level's
// id, since folders can be moved or replaced during the walk; null means neither did.
OpenFolder reopenLevel(const Level& level, DIR* below, bool isRoot) {
  if (below != nullptr) {
    OpenFolder up = openParentFolder(below);
    if (up && folderIdOf(up.get()) == level.id) return up;
  }
  OpenFolder again = openFolderAt(level.path, /*followLast=*/isRoot);
  if (again && folderIdOf(again.get()) == level.id) return again;
  return nullptr;
}

class Walk {
 public:
  Walk(const SearchWalkLimits& limits, size_t batch, const std::atomic<bool>& stop,
       const std::function<bool(FolderFiles)>& take)
      : limits_(limits), batch_(batch), stop_(stop), take_(take) {}

  void root(const std::string& path) {
    OpenFolder folder = openFolderAt(path, /*followLast=*/true);
    if (!folder) {
      ++report_.unreadable;
      return;
    }
    std::vector<Level> levels;
    OpenFolder current;
    if (!enter(std::move(folder), path, 0, levels, current)) return;
    while (!levels.empty() && going()) {
      Level& level = levels.back();
      if (level.next == level.subfolders.size()) {
        levels.pop_back();
        if (!levels.empty())
          current = reopenLevel(levels.back(), current.get(), levels.size() == 1);
        continue;
      }
      if (!current) {  // moved away while the walk was below it
        // Marks the rest as visited, so the next round pops this level.
        level.next = level.subfolders.size();
        continue;
      }
      const std::string& name = level.subfolders[level.next++];
      const int depth = level.depth + 1;
      // The root has depth 0: with maxDepth 2, root/a/b is entered and root/a/b/c only sets
      // limitReached.
      if (depth > limits_.maxDepth) {
        report_.limitReached = true;
        continue;
      }
      std::string childPath = joinPath(level.path, name);
      OpenFolder child = openSubfolder(current.get(), name);
      if (!child) {
        // A subfolder that vanished or was replaced by a link or file is no read failure.
        if (errno != ELOOP && errno != ENOENT && errno != ENOTDIR) ++report_.unreadable;
        continue;
      }
      // Pushing a level can reallocate `levels`, so `level` and `name` must not be used after this
      // call.
      enter(std::move(child), std::move(childPath), depth, levels, current);
    }
  }

  SearchWalkReport report() const { return report_; }

 private:
  bool going() const { return !stopped_ && !stop_.load(std::memory_order_relaxed); }

  // Reads the folder's entries, handing on its Markdown files, and makes it the current level.
  // False when it was met before.
  bool enter(OpenFolder folder, std::string path, int depth, std::vector<Level>& levels,
             OpenFolder& current) {
    const FolderId id = folderIdOf(folder.get());
    // Keyed by device and inode, so a folder reached again through an overlapping root is read
    // once.
    if (!seen_.insert({id.device, id.inode}).second) return false;
    Level level{std::move(path), id, {}, 0, depth};
    std::vector<std::string> files;
    int examined = 0;
    errno = 0;
    while (going()) {
      const dirent* entry = ::readdir(folder.get());
      if (entry == nullptr) {
        if (errno != 0) ++report_.unreadable;  // what could be read is searched
        break;
      }
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      if (++examined > limits_.maxEntriesPerFolder) {
        report_.limitReached = true;
        break;
      }
      const EntryKind kind = kindOf(folder.get(), entry);
      if (kind == EntryKind::kFolder) {
        if (!isIgnoredDirName(name)) level.subfolders.emplace_back(name);
      } else if (kind == EntryKind::kFile && isMarkdownPath(name)) {
        files.emplace_back(name);
        // With a batch of 0 this never matches, and the folder's files go out together after the
        // loop.
        if (files.size() == batch_) handOn(folder.get(), level.path, files);
      }
      // readdir returns null both at the end and on error; only errno tells them apart, and the
      // calls above may have set it.
      errno = 0;
    }
    if (!files.empty() && going()) handOn(folder.get(), level.path, files);
    levels.push_back(std::move(level));
    current = std::move(folder);
    return true;
  }

  // Hands `files` on with a descriptor of their own folder, and empties it.
  void handOn(DIR* folder, const std::string& path, std::vector<std::string>& files) {
    // The duplicate lets the receiver keep the folder open after the walk has closed its own
    // handle.
    const int fd = ::fcntl(::dirfd(folder), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
      report_.unreadable += files.size();
    } else if (!take_(FolderFiles(fd, path, std::move(files)))) {
      stopped_ = true;
    }
    files.clear();
  }

  const SearchWalkLimits& limits_;
  size_t batch_;
  const std::atomic<bool>& stop_;
  const std::function<bool(FolderFiles)>& take_;
  SearchWalkReport report_;
  std::set<std::pair<dev_t, ino_t>> seen_;
  bool stopped_ = false;
};

}  // namespace

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderFiles::FolderFiles(int folderDescriptor, std::string folderPath,
                         std::vector<std::string> names)
    : fd_(folderDescriptor), folderPath_(std::move(folderPath)), names_(std::move(names)) {}

// The source is left with -1, so the descriptor is closed once.
FolderFiles::FolderFiles(FolderFiles&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      folderPath_(std::move(other.folderPath_)),
      names_(std::move(other.names_)) {}

FolderFiles& FolderFiles::operator=(FolderFiles&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    folderPath_ = std::move(other.folderPath_);
    names_ = std::move(other.names_);
  }
  return *this;
}

FolderFiles::~FolderFiles() {
  if (fd_ >= 0) ::close(fd_);
}

std::string FolderFiles::path(size_t i) const {
  return joinPath(folderPath_, names_[i]);
}

FolderFiles::Open FolderFiles::open(size_t i, std::optional<OpenedFile>& into) const {
  const int fd = ::openat(fd_, names_[i].c_str(), kFileFlags);
  if (fd < 0) return errno == ELOOP || errno == ENOENT ? Open::kGone : Open::kFailed;
  into.emplace(fd);
  return Open::kOpened;
}

OpenedFile::~OpenedFile() {
  if (fd_ >= 0) ::close(fd_);
}

OpenedFile::Read OpenedFile::readAll(std::string& buffer, size_t& length,
                                     const std::atomic<bool>& stop) {
  length = 0;
  struct stat info;
  if (::fstat(fd_, &info) != 0) return Read::kFailed;
  if (!S_ISREG(info.st_mode)) return Read::kNotRegularFile;
  // One read of the reported size, then on until the end: the file may have grown meanwhile.
  // Large files go in pieces, so a cancel is seen between them. The buffer only grows: filling
  // it anew for every file would cost a pass of its own.
  constexpr size_t kPiece = 8 << 20;
  const size_t size = static_cast<size_t>(info.st_size);
  // The spare byte lets the end be seen without growing: a 100-byte file in an empty buffer gets
  // 101 bytes, one read of 100, then a read of 1 that returns 0. Bytes past `length` may be left
  // over from an earlier file.
  if (buffer.size() < size + 1) buffer.resize(size + 1);
  for (;;) {
    if (length == buffer.size()) buffer.resize(buffer.size() * 2 + 4096);
    const size_t want = std::min(buffer.size() - length, kPiece);
    const ssize_t got = ::read(fd_, buffer.data() + length, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Read::kFailed;
    }
    if (got == 0) break;
    length += static_cast<size_t>(got);
    if (stop.load(std::memory_order_relaxed)) return Read::kStopped;
  }
  return Read::kRead;
}

SearchWalkReport walkMarkdownFiles(const std::vector<std::string>& roots,
                                   const SearchWalkLimits& limits, size_t batch,
                                   const std::atomic<bool>& stop,
                                   const std::function<bool(FolderFiles)>& take) {
  // One Walk serves all roots; once `take` answers false, no entries of later roots are read.
  Walk walk(limits, batch, stop, take);
  for (const std::string& root : roots) {
    if (stop.load()) break;
    walk.root(root);
  }
  return walk.report();
}

}  // namespace lorvane
