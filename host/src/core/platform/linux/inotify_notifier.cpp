#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/platform/linux/folder_handles.h"
#include "core/platform/linux/inotify_watch_table.h"
#include "core/platform/os_error.h"
#include "core/platform/path_text.h"
#include "core/watch/fs_notifier.h"
#include "core/watch/watch_messages.h"

namespace lorvane {
namespace {

constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_EXCL_UNLINK;

std::string watchErrorText(int error) {
  // The kernel says "no space" when the per-user watch limit is reached, which would mislead.
  if (error == ENOSPC) {
    return "inotify watch limit reached (fs.inotify.max_user_watches): " + osErrorText(error);
  }
  return osErrorText(error);
}

// Whether a folder could not be opened or watched because a limit of the system is reached,
// rather than because that one folder went away or cannot be read. Such a folder would be
// left unwatched while the watch answered that it holds.
bool isLimitReached(int error) {
  return error == ENOSPC || error == ENOMEM || error == EMFILE || error == ENFILE ||
         error == ENAMETOOLONG;
}

// Sets errno on failure, also for a path with a NUL byte, which names nothing.
bool statThrough(const std::string& path, struct stat& info) {
  if (path.find('\0') != std::string::npos) {
    errno = ENOENT;
    return false;
  }
  return ::stat(path.c_str(), &info) == 0;
}

// Adds a watch on the open folder `folder`. inotify takes only a path: the folder's own
// descriptor under /proc names exactly the folder that was opened, whatever the length of its
// path or a link swapped in since. Without /proc, the path text `path` serves, within the
// system's path length. Answers the watch descriptor, or -1 with errno set.
int watchOpenFolder(int inotifyFd, DIR* folder, const std::string& path, bool followLink) {
  char byDescriptor[40];
  std::snprintf(byDescriptor, sizeof byDescriptor, "/proc/self/fd/%d", ::dirfd(folder));
  const int descriptor = ::inotify_add_watch(inotifyFd, byDescriptor, kWatchMask | IN_ONLYDIR);
  if (descriptor >= 0 || errno != ENOENT) return descriptor;
  // An open descriptor's entry is there even when its folder has been removed, so ENOENT
  // means /proc is not mounted.
  return ::inotify_add_watch(inotifyFd, path.c_str(),
                             kWatchMask | IN_ONLYDIR | (followLink ? 0 : IN_DONT_FOLLOW));
}

// One folder of a walk that adds watches: the subfolders still to enter. Its folder need not
// stay open while the walk is below it, so a chain of any depth keeps at most three open.
struct WalkLevel {
  std::string path;
  FolderId id;
  std::vector<std::string> subfolders;  // never links; in enumeration order
  size_t next = 0;                      // the first of `subfolders` not entered yet
};

// Reads the subfolders of `folder` into `level`. With `found`, every entry is reported as
// created: it may have appeared before its folder was watched.
void readSubfolders(DIR* folder, WalkLevel& level, std::vector<FsChange>* found) {
  while (const dirent* entry = ::readdir(folder)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info;
      isFolder = ::fstatat(::dirfd(folder), name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                 S_ISDIR(info.st_mode);
    }
    if (found != nullptr) {
      found->push_back({FsChangeKind::Created, {joinPath(level.path, name)}, isFolder});
    }
    if (isFolder) level.subfolders.emplace_back(name);
  }
  // A read error ends the folder's entries: what could be read is watched.
}

// Opens the walk's level again once the walk has come back up to it from `below`. One step
// up is right unless the tree moved meanwhile; then its path text is tried. Null when the
// folder is no longer where it was.
OpenFolder reopenLevel(const WalkLevel& level, DIR* below, bool isRoot) {
  if (below != nullptr) {
    OpenFolder up = openParentFolder(below);
    if (up && folderIdOf(up.get()) == level.id) return up;
  }
  OpenFolder again = openFolderAt(level.path, /*followLast=*/isRoot);
  if (again && folderIdOf(again.get()) == level.id) return again;
  return nullptr;
}

class InotifyNotifier final : public FsNotifier {
 public:
  InotifyNotifier(int inotifyFd, int stopFd, FsNoticeHandler handler)
      : inotifyFd_(inotifyFd), stopFd_(stopFd), handler_(std::move(handler)) {
    reader_ = std::thread([this] { readUntilStopped(); });
  }

  ~InotifyNotifier() override {
    const uint64_t one = 1;
    // An eventfd write only fails when the counter would overflow, which one write cannot do.
    [[maybe_unused]] const ssize_t written = ::write(stopFd_, &one, sizeof one);
    reader_.join();
    ::close(inotifyFd_);  // drops every watch
    ::close(stopFd_);
  }

  // Runs on the caller's thread; for a large tree, long enough that the caller must not be
  // the window thread.
  std::optional<std::string> watch(const std::string& path, WatchScope scope,
                                   std::stop_token stop) override {
    std::lock_guard lock(mutex_);
    struct stat info;
    if (!statThrough(path, info)) return osErrorText(errno);
    if (scope == WatchScope::Recursive && S_ISDIR(info.st_mode)) {
      OpenFolder folder = openFolderAt(path, /*followLast=*/true);
      if (!folder) return watchErrorText(errno);
      if (const int error = addTree(std::move(folder), path, /*isRoot=*/true, nullptr, stop)) {
        dropSubtree(path);
        return watchErrorText(error);
      }
    } else {
      const int descriptor = ::inotify_add_watch(inotifyFd_, path.c_str(), kWatchMask);
      if (descriptor < 0) return watchErrorText(errno);
      table_.add(descriptor,
                 {path, WatchScope::PathOnly, /*isRoot=*/true, info.st_dev, info.st_ino});
    }
    roots_.push_back(path);
    return std::nullopt;
  }

  bool isRunning() const override { return running_.load(); }

  size_t systemWatchCount() const override {
    std::lock_guard lock(mutex_);
    return table_.size();
  }

 private:
  // Watches the open folder `folder`, reported as `path`, and every folder below it that is
  // reached without following a link. Depth first, with names relative to an open folder, so
  // neither the depth nor the path length of the tree is bounded by the system's open files
  // or path length. Answers 0, or the error that left a folder unwatched because a limit of
  // the system is reached (ECANCELED once `stop` is requested). The top folder fails on any
  // error; below it, folders that vanish or cannot be read meanwhile are passed over. With
  // `found`, every entry met below `path` is reported as created. Caller holds mutex_.
  int addTree(OpenFolder folder, const std::string& path, bool isRoot, std::vector<FsChange>* found,
              const std::stop_token& stop) {
    std::vector<WalkLevel> levels;
    OpenFolder current;
    // Watches an open folder and takes it as the walk's current level. Answers the error of a
    // watch the system refused; 0 also when the folder is watched already under another path
    // (an overlapping root, a bind mount): its subtree is then watched, and going on could loop.
    const auto enter = [&](OpenFolder open, std::string openPath, bool top) -> int {
      const int descriptor = watchOpenFolder(inotifyFd_, open.get(), openPath, top && isRoot);
      if (descriptor < 0) return errno;
      const FolderId id = folderIdOf(open.get());
      if (!table_.add(descriptor,
                      {openPath, WatchScope::Recursive, top && isRoot, id.device, id.inode})) {
        return 0;
      }
      WalkLevel level{std::move(openPath), id, {}, 0};
      readSubfolders(open.get(), level, found);
      levels.push_back(std::move(level));
      current = std::move(open);
      return 0;
    };
    if (const int error = enter(std::move(folder), path, /*top=*/true)) return error;

    while (!levels.empty()) {
      if (stop.stop_requested()) return ECANCELED;
      WalkLevel& level = levels.back();
      if (level.next == level.subfolders.size()) {
        levels.pop_back();
        if (!levels.empty()) {
          current = reopenLevel(levels.back(), current.get(), isRoot && levels.size() == 1);
        }
        continue;
      }
      if (!current) {
        // Moved away while the walk was below it; its new place reports itself.
        level.next = level.subfolders.size();
        continue;
      }
      const std::string childPath = joinPath(level.path, level.subfolders[level.next]);
      OpenFolder child = openSubfolder(current.get(), level.subfolders[level.next]);
      ++level.next;
      if (!child) {
        if (isLimitReached(errno)) return errno;
        continue;
      }
      if (const int error = enter(std::move(child), childPath, /*top=*/false)) {
        if (isLimitReached(error)) return error;
      }
    }
    return 0;
  }

  // A folder appeared below a recursive watch: it and everything in it are watched and
  // reported. Runs on the reader thread. Caller holds mutex_.
  void watchNewFolder(const std::string& path, std::vector<FsChange>& changes) {
    OpenFolder folder = openFolderAt(path, /*followLast=*/false);
    // Gone again, or a link put in its place: nothing to watch.
    if (!folder) return;
    const int error = addTree(std::move(folder), path, /*isRoot=*/false, &changes, {});
    if (error != 0 && !newFolderFailureReported_) {
      newFolderFailureReported_ = true;
      std::fprintf(stderr, "lorvane: %.*s%s: %s\n",
                   static_cast<int>(kNewFolderUnwatchedPrefix.size()),
                   kNewFolderUnwatchedPrefix.data(), path.c_str(), watchErrorText(error).c_str());
    }
  }

  // Caller holds mutex_.
  void dropSubtree(const std::string& path) {
    for (const int descriptor : table_.takeSubtree(path)) {
      ::inotify_rm_watch(inotifyFd_, descriptor);
    }
  }

  void readUntilStopped() {
    alignas(inotify_event) char buffer[64 * 1024];
    pollfd waits[2] = {{inotifyFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
      if (::poll(waits, 2, -1) < 0) {
        if (errno == EINTR) continue;
        stopReading("poll: " + osErrorText(errno));
        return;
      }
      if (waits[1].revents != 0) return;
      const ssize_t length = ::read(inotifyFd_, buffer, sizeof buffer);
      if (length < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        stopReading("read: " + osErrorText(errno));
        return;
      }
      if (length == 0) {
        // inotify never ends its stream; reading on would spin.
        stopReading("read: end of the notice stream");
        return;
      }
      std::vector<FsChange> changes;
      {
        std::lock_guard lock(mutex_);
        for (ssize_t offset = 0; offset < length;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
          interpret(*event, changes);
          offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
      // The handler runs without the lock, so it may take as long as it likes.
      for (FsChange& change : changes) report(std::move(change));
    }
  }

  // Runs on the reader thread, which ends right after: the watches stay, but nothing reads
  // their notices any more.
  void stopReading(std::string message) {
    report(FsNotifierError{std::move(message)});
    running_.store(false);
  }

  void report(FsNotice notice) {
    // A failing handler costs that notice, never the reader thread or the process.
    try {
      handler_(notice);
    } catch (...) {
    }
  }

  // Turns one kernel event into changes and keeps the watches in step with the tree.
  // Caller holds mutex_.
  void interpret(const inotify_event& event, std::vector<FsChange>& changes) {
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
      // Changes were lost: every root may have changed in any way.
      for (const std::string& root : roots_) {
        changes.push_back({FsChangeKind::ModifiedUnspecified, {root}});
      }
      return;
    }
    InotifyWatch* watch = table_.find(event.wd);
    if (watch == nullptr) return;  // dropped by us; the kernel's last events still arrive
    if ((event.mask & IN_IGNORED) != 0) {
      table_.forget(event.wd);
      return;
    }
    if (event.len > 0) {
      interpretChild(*watch, event, joinPath(watch->path, event.name), changes);
    } else {
      interpretSelf(*watch, event, changes);
    }
  }

  void interpretChild(const InotifyWatch& watch, const inotify_event& event,
                      const std::string& path, std::vector<FsChange>& changes) {
    const bool folder = (event.mask & IN_ISDIR) != 0;
    const bool recursive = watch.scope == WatchScope::Recursive;
    if ((event.mask & IN_CREATE) != 0) {
      changes.push_back({FsChangeKind::Created, {path}, folder});
      if (folder && recursive) watchNewFolder(path, changes);
    }
    if ((event.mask & IN_MOVED_FROM) != 0) {
      // Its watches would go on reporting under the old name.
      if (folder) dropSubtree(path);
      changes.push_back({FsChangeKind::ModifiedName, {path}, folder});
    }
    if ((event.mask & IN_MOVED_TO) != 0) {
      changes.push_back({FsChangeKind::ModifiedName, {path}, folder});
      if (folder && recursive) watchNewFolder(path, changes);
    }
    if ((event.mask & IN_DELETE) != 0) changes.push_back({FsChangeKind::Removed, {path}, folder});
    if ((event.mask & IN_MODIFY) != 0) {
      changes.push_back({FsChangeKind::ModifiedData, {path}, folder});
    }
    if ((event.mask & IN_ATTRIB) != 0) {
      changes.push_back({FsChangeKind::ModifiedMetadata, {path}, folder});
    }
  }

  // Events about a watched path itself. Below a root, the parent folder's watch reports the
  // same change by name, so only roots speak for themselves.
  void interpretSelf(InotifyWatch& watch, const inotify_event& event,
                     std::vector<FsChange>& changes) {
    if (!watch.isRoot || watch.gone) return;
    // Only a folder is watched recursively, and once it is gone nothing else can tell.
    const bool folder = watch.scope == WatchScope::Recursive;
    if ((event.mask & IN_MODIFY) != 0) {
      changes.push_back({FsChangeKind::ModifiedData, {watch.path}, folder});
    }
    if ((event.mask & IN_ATTRIB) != 0) {
      // Unlinking a file, or renaming another file over it, changes its link count. The
      // inode itself may live on while someone holds it open, so ask whether the path still
      // names it rather than wait for the inode to go.
      struct stat info;
      if (!statThrough(watch.path, info) || info.st_ino != watch.inode ||
          info.st_dev != watch.device) {
        watch.gone = true;
        changes.push_back({FsChangeKind::Removed, {watch.path}, folder});
        return;
      }
      changes.push_back({FsChangeKind::ModifiedMetadata, {watch.path}, folder});
    }
    if ((event.mask & IN_MOVE_SELF) != 0) {
      watch.gone = true;
      changes.push_back({FsChangeKind::ModifiedName, {watch.path}, folder});
    }
    if ((event.mask & IN_DELETE_SELF) != 0) {
      watch.gone = true;
      changes.push_back({FsChangeKind::Removed, {watch.path}, folder});
    }
  }

  const int inotifyFd_;
  const int stopFd_;
  const FsNoticeHandler handler_;
  mutable std::mutex mutex_;
  InotifyWatchTable table_;         // guarded by mutex_
  std::vector<std::string> roots_;  // guarded by mutex_
  std::atomic<bool> running_{true};
  // Whether a new folder that could not be watched has been reported; reader thread only.
  bool newFolderFailureReported_ = false;
  std::thread reader_;
};

}  // namespace

FsNotifierStart startFsNotifier(FsNoticeHandler handler) {
  const int inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotifyFd < 0) return {nullptr, osErrorText(errno)};
  const int stopFd = ::eventfd(0, EFD_CLOEXEC);
  if (stopFd < 0) {
    const int error = errno;
    ::close(inotifyFd);
    return {nullptr, osErrorText(error)};
  }
  try {
    return {std::make_unique<InotifyNotifier>(inotifyFd, stopFd, std::move(handler)), {}};
  } catch (const std::system_error& error) {
    // No thread could be started; the constructor did not finish, so the descriptors are ours.
    ::close(inotifyFd);
    ::close(stopFd);
    return {nullptr, error.what()};
  }
}

}  // namespace lorvane
