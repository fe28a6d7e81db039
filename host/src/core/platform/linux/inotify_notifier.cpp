#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/platform/linux/inotify_watch_table.h"
#include "core/platform/os_error.h"
#include "core/platform/path_text.h"
#include "core/watch/fs_notifier.h"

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

// Sets errno on failure, also for a path with a NUL byte, which names nothing.
bool statThrough(const std::string& path, struct stat& info) {
  if (path.find('\0') != std::string::npos) {
    errno = ENOENT;
    return false;
  }
  return ::stat(path.c_str(), &info) == 0;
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

  std::optional<std::string> watch(const std::string& path, WatchScope scope) override {
    std::lock_guard lock(mutex_);
    struct stat info;
    if (!statThrough(path, info)) return osErrorText(errno);
    const bool recursive = scope == WatchScope::Recursive && S_ISDIR(info.st_mode);
    if (const int error = addWatch(path, recursive ? WatchScope::Recursive : WatchScope::PathOnly,
                                   /*isRoot=*/true)) {
      if (recursive) dropSubtree(path);
      return watchErrorText(error);
    }
    roots_.push_back(path);
    return std::nullopt;
  }

  size_t systemWatchCount() const override {
    std::lock_guard lock(mutex_);
    return table_.size();
  }

 private:
  // Watches `path` and, for a recursive scope, every folder below it. Answers 0 or the
  // error of the first watch the system refused for lack of resources; folders that vanish
  // or cannot be read meanwhile are passed over. With `found`, every entry met below `path`
  // is reported as created: it may have appeared before its folder was watched. Caller holds
  // mutex_.
  int addWatch(const std::string& path, WatchScope scope, bool isRoot,
               std::vector<FsChange>* found = nullptr) {
    const int descriptor = ::inotify_add_watch(inotifyFd_, path.c_str(), kWatchMask);
    if (descriptor < 0) return errno;
    struct stat info {};
    statThrough(path, info);
    // A known descriptor is a folder already watched under another path: a link back into
    // the tree or an overlapping root. Its subtree is watched already; going on would loop.
    if (!table_.add(descriptor, {path, scope, isRoot, info.st_dev, info.st_ino})) return 0;
    if (scope != WatchScope::Recursive) return 0;
    return addSubfolders(path, found);
  }

  int addSubfolders(const std::string& folder, std::vector<FsChange>* found) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    int failure = 0;
    while (const dirent* entry = ::readdir(dir)) {
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      const std::string child = joinPath(folder, name);
      if (found != nullptr) found->push_back({FsChangeKind::Created, {child}});
      if (entry->d_type != DT_DIR) {
        if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
        struct stat info;
        if (!statThrough(child, info) || !S_ISDIR(info.st_mode)) continue;
      }
      const int error = addWatch(child, WatchScope::Recursive, /*isRoot=*/false, found);
      if (error == ENOSPC || error == ENOMEM) {
        failure = error;
        break;
      }
    }
    ::closedir(dir);
    return failure;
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
        report(FsNotifierError{"poll: " + osErrorText(errno)});
        return;
      }
      if (waits[1].revents != 0) return;
      const ssize_t length = ::read(inotifyFd_, buffer, sizeof buffer);
      if (length < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        report(FsNotifierError{"read: " + osErrorText(errno)});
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
      if (folder && recursive) addWatch(path, WatchScope::Recursive, /*isRoot=*/false, &changes);
    }
    if ((event.mask & IN_MOVED_FROM) != 0) {
      // Its watches would go on reporting under the old name.
      if (folder) dropSubtree(path);
      changes.push_back({FsChangeKind::ModifiedName, {path}, folder});
    }
    if ((event.mask & IN_MOVED_TO) != 0) {
      changes.push_back({FsChangeKind::ModifiedName, {path}, folder});
      if (folder && recursive) addWatch(path, WatchScope::Recursive, /*isRoot=*/false, &changes);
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
