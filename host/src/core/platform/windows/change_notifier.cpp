#include <windows.h>

#include <atomic>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/fs/file_kind.h"
#include "core/platform/os_error.h"
#include "core/platform/path_text.h"
#include "core/platform/windows/wide_text.h"
#include "core/watch/fs_notifier.h"

namespace lorvane {
namespace {

// Completion keys that are not watches.
constexpr ULONG_PTR kStopKey = 1;
constexpr ULONG_PTR kRequestKey = 2;
// What one read of a folder's notices can hold; more between two reads is an overflow, which
// the system reports as an empty read.
constexpr DWORD kNoticeBuffer = 64 * 1024;
constexpr DWORD kFolderFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;
constexpr DWORD kFileFilter =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;

// One watched folder handle and its pending read.
struct FolderWatch {
  std::string path;  // the watched path's text as the caller gave it
  WatchScope scope;
  std::wstring fileName;  // a watched file: its name in the folder; empty for a folder watch
  HANDLE folder = INVALID_HANDLE_VALUE;
  OVERLAPPED overlapped{};
  std::unique_ptr<DWORD[]> buffer{new DWORD[kNoticeBuffer / sizeof(DWORD)]};
  bool reading = false;  // a read is pending, so the buffer and the overlapped are the system's
  bool gone = false;     // its end has been reported; later notices are dropped
};

// A watch asked for from another thread; carried out on the reader thread, which owns every
// handle and every read, so no read is tied to a thread that may end first.
struct WatchRequest {
  std::string path;
  WatchScope scope;
  std::promise<std::optional<std::string>> answer;
};

bool sameName(std::wstring_view a, std::wstring_view b) {
  // Names on Windows compare without regard to case, the way the file system does.
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The folder that holds the file at `path`, as text: "." for a bare name.
std::string folderOf(const std::string& path) {
  const std::string_view name = lastPathComponent(path);
  const size_t start = static_cast<size_t>(name.data() - path.data());
  return start == 0 ? std::string(".") : path.substr(0, start);
}

class WindowsNotifier final : public FsNotifier {
 public:
  WindowsNotifier(HANDLE port, FsNoticeHandler handler)
      : port_(port), handler_(std::move(handler)) {
    reader_ = std::thread([this] { readUntilStopped(); });
  }

  ~WindowsNotifier() override {
    ::PostQueuedCompletionStatus(port_, 0, kStopKey, nullptr);
    reader_.join();
    ::CloseHandle(port_);
  }

  std::optional<std::string> watch(const std::string& path, WatchScope scope,
                                   std::stop_token stop) override {
    if (stop.stop_requested()) return osErrorText(ERROR_CANCELLED);
    auto request = std::make_unique<WatchRequest>();
    request->path = path;
    request->scope = scope;
    std::future<std::optional<std::string>> answer = request->answer.get_future();
    {
      std::lock_guard lock(requestMutex_);
      if (!acceptsRequests_) return "the notifier has stopped";
      if (!::PostQueuedCompletionStatus(port_, 0, kRequestKey,
                                        reinterpret_cast<OVERLAPPED*>(request.get()))) {
        return osErrorText(static_cast<int>(::GetLastError()));
      }
      request.release();  // the reader thread owns it now
    }
    return answer.get();
  }

  bool isRunning() const override { return running_.load(); }

  size_t systemWatchCount() const override { return watchCount_.load(); }

 private:
  // Runs on the reader thread.
  std::optional<std::string> addWatch(const std::string& path, WatchScope scope) {
    const std::wstring target = systemPath(path);
    if (target.empty()) return osErrorText(ERROR_FILE_NOT_FOUND);
    if (::GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES && !pathExists(path)) {
      return osErrorText(static_cast<int>(::GetLastError()));
    }
    auto watch = std::make_unique<FolderWatch>();
    watch->path = path;
    watch->scope = scope;
    std::wstring folder = target;
    if (!isFolder(path)) {
      // A file is watched through its folder, picking out its own name.
      watch->fileName = widened(lastPathComponent(path));
      folder = systemPath(folderOf(path));
    }
    watch->folder = ::CreateFileW(
        folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (watch->folder == INVALID_HANDLE_VALUE) {
      return osErrorText(static_cast<int>(::GetLastError()));
    }
    if (::CreateIoCompletionPort(watch->folder, port_, reinterpret_cast<ULONG_PTR>(watch.get()),
                                 0) == nullptr) {
      const DWORD error = ::GetLastError();
      ::CloseHandle(watch->folder);
      return osErrorText(static_cast<int>(error));
    }
    if (const DWORD error = startRead(*watch); error != 0) {
      ::CloseHandle(watch->folder);
      return osErrorText(static_cast<int>(error));
    }
    watches_.push_back(std::move(watch));
    watchCount_.store(watches_.size());
    return std::nullopt;
  }

  // Answers 0 or the error that kept the read from starting.
  static DWORD startRead(FolderWatch& watch) {
    watch.overlapped = OVERLAPPED{};
    const bool recursive = watch.scope == WatchScope::Recursive && watch.fileName.empty();
    if (!::ReadDirectoryChangesW(watch.folder, watch.buffer.get(), kNoticeBuffer, recursive,
                                 watch.fileName.empty() ? kFolderFilter : kFileFilter, nullptr,
                                 &watch.overlapped, nullptr)) {
      return ::GetLastError();
    }
    watch.reading = true;
    return 0;
  }

  void readUntilStopped() {
    for (;;) {
      DWORD bytes = 0;
      ULONG_PTR key = 0;
      OVERLAPPED* overlapped = nullptr;
      const BOOL ok = ::GetQueuedCompletionStatus(port_, &bytes, &key, &overlapped, INFINITE);
      if (!ok && overlapped == nullptr) {
        stopReading("GetQueuedCompletionStatus: " +
                    osErrorText(static_cast<int>(::GetLastError())));
        return;
      }
      if (key == kStopKey) break;
      if (key == kRequestKey) {
        std::unique_ptr<WatchRequest> request(reinterpret_cast<WatchRequest*>(overlapped));
        request->answer.set_value(addWatch(request->path, request->scope));
        continue;
      }
      auto* watch = reinterpret_cast<FolderWatch*>(key);
      watch->reading = false;
      std::vector<FsChange> changes;
      if (!ok) {
        endWatch(*watch, changes);
      } else {
        interpret(*watch, bytes, changes);
        if (!watch->gone && startRead(*watch) != 0) endWatch(*watch, changes);
      }
      if (watch->gone && !watch->reading) forget(watch);
      for (FsChange& change : changes) report(std::move(change));
    }
    closeAll();
  }

  // The folder's handle reports no more: the folder went away, or the system gave up on it.
  void endWatch(FolderWatch& watch, std::vector<FsChange>& changes) {
    if (watch.gone) return;
    watch.gone = true;
    const bool folder = watch.fileName.empty() && watch.scope == WatchScope::Recursive;
    if (!pathExists(watch.path)) changes.push_back({FsChangeKind::Removed, {watch.path}, folder});
  }

  void interpret(FolderWatch& watch, DWORD bytes, std::vector<FsChange>& changes) {
    if (watch.gone) return;
    if (bytes == 0) {
      // More happened than the buffer could hold: anything below may have changed.
      changes.push_back({FsChangeKind::ModifiedUnspecified, {watch.path}, watch.fileName.empty()});
      return;
    }
    const auto* base = reinterpret_cast<const char*>(watch.buffer.get());
    for (DWORD offset = 0;;) {
      const auto* notice = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(base + offset);
      const std::wstring_view name(notice->FileName, notice->FileNameLength / sizeof(wchar_t));
      interpretOne(watch, notice->Action, name, changes);
      if (watch.gone || notice->NextEntryOffset == 0) break;
      offset += notice->NextEntryOffset;
    }
  }

  static void interpretOne(FolderWatch& watch, DWORD action, std::wstring_view name,
                           std::vector<FsChange>& changes) {
    std::string path;
    if (watch.fileName.empty()) {
      path = joinPath(watch.path, narrowed(name));
    } else if (sameName(name, watch.fileName)) {
      path = watch.path;
    } else {
      return;  // another file in the watched file's folder
    }
    const bool ownFile = !watch.fileName.empty();
    switch (action) {
      case FILE_ACTION_ADDED:
        changes.push_back({FsChangeKind::Created, {path}, false});
        break;
      case FILE_ACTION_REMOVED:
        changes.push_back({FsChangeKind::Removed, {path}, false});
        // The watch follows the file: whatever takes its name later is another file.
        if (ownFile) watch.gone = true;
        break;
      case FILE_ACTION_MODIFIED:
        // The system does not say whether the data or the metadata changed.
        changes.push_back({FsChangeKind::ModifiedUnspecified, {path}, false});
        break;
      case FILE_ACTION_RENAMED_OLD_NAME:
      case FILE_ACTION_RENAMED_NEW_NAME:
        changes.push_back({FsChangeKind::ModifiedName, {path}, false});
        if (ownFile) watch.gone = true;
        break;
      default:
        changes.push_back({FsChangeKind::Other, {path}, false});
        break;
    }
  }

  void forget(FolderWatch* watch) {
    ::CloseHandle(watch->folder);
    for (auto it = watches_.begin(); it != watches_.end(); ++it) {
      if (it->get() == watch) {
        watches_.erase(it);
        break;
      }
    }
    watchCount_.store(watches_.size());
  }

  // Cancels every pending read and waits until the system has handed each one back, so no
  // buffer is freed while the system may still write into it.
  void closeAll() {
    size_t pending = 0;
    for (const auto& watch : watches_) {
      if (watch->reading && ::CancelIoEx(watch->folder, &watch->overlapped)) ++pending;
    }
    while (pending > 0) {
      DWORD bytes = 0;
      ULONG_PTR key = 0;
      OVERLAPPED* overlapped = nullptr;
      const BOOL ok = ::GetQueuedCompletionStatus(port_, &bytes, &key, &overlapped, 2000);
      if (!ok && overlapped == nullptr) break;  // nothing came back in time
      if (key == kRequestKey) {
        std::unique_ptr<WatchRequest> request(reinterpret_cast<WatchRequest*>(overlapped));
        request->answer.set_value("the notifier has stopped");
      } else if (key != kStopKey) {
        --pending;
      }
    }
    for (const auto& watch : watches_) ::CloseHandle(watch->folder);
    if (pending > 0) {
      // The system still holds reads it never returned; their buffers must outlive them.
      for (auto& watch : watches_) watch.release();
    }
    watches_.clear();
    watchCount_.store(0);
  }

  // The reader ends right after: requests that arrive later are refused.
  void stopReading(std::string message) {
    {
      std::lock_guard lock(requestMutex_);
      acceptsRequests_ = false;
    }
    report(FsNotifierError{std::move(message)});
    running_.store(false);
    closeAll();
  }

  void report(FsNotice notice) {
    // A failing handler costs that notice, never the reader thread or the process.
    try {
      handler_(notice);
    } catch (...) {
    }
  }

  const HANDLE port_;
  const FsNoticeHandler handler_;
  std::mutex requestMutex_;
  bool acceptsRequests_ = true;                      // guarded by requestMutex_
  std::list<std::unique_ptr<FolderWatch>> watches_;  // the reader thread's own
  std::atomic<size_t> watchCount_{0};
  std::atomic<bool> running_{true};
  std::thread reader_;
};

}  // namespace

FsNotifierStart startFsNotifier(FsNoticeHandler handler) {
  const HANDLE port = ::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
  if (port == nullptr) return {nullptr, osErrorText(static_cast<int>(::GetLastError()))};
  try {
    return {std::make_unique<WindowsNotifier>(port, std::move(handler)), {}};
  } catch (const std::system_error& error) {
    ::CloseHandle(port);
    return {nullptr, error.what()};
  }
}

}  // namespace lorvane
