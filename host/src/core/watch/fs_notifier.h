#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

namespace lorvane {

// What happened to the paths of one change, as finely as the platform tells it. A rename is
// reported as ModifiedName for the old and for the new name.
enum class FsChangeKind {
  Created,
  Removed,
  ModifiedUnspecified,
  ModifiedData,
  ModifiedMetadata,
  ModifiedName,
  ModifiedOther,
  Access,
  Unspecified,
  Other,
};

// One change. Each path is the watched path's text as the caller gave it, joined with the
// names the system reported below it (their bytes unconverted).
struct FsChange {
  FsChangeKind kind;
  std::vector<std::string> paths;
  // The platform said the paths name a folder. Only it can say so for a path that was
  // removed or moved away, as nothing is left there to ask.
  bool folder = false;
};

// The notifier can no longer report changes (reading the system's notices failed): it has
// stopped for good, and this is the last notice its handler gets.
struct FsNotifierError {
  std::string message;
};

using FsNotice = std::variant<FsChange, FsNotifierError>;

// Receives every notice, on the notifier's own thread. It must not destroy its notifier.
using FsNoticeHandler = std::function<void(const FsNotice&)>;

enum class WatchScope {
  // The folder and everything below it, including folders that appear later.
  Recursive,
  // The path itself: for a file, the file however it is later renamed or replaced.
  PathOnly,
};

// Watches paths for changes. Destroying it ends every watch and its thread; after the
// destructor returns the handler is never called again.
class FsNotifier {
 public:
  virtual ~FsNotifier() = default;

  // Starts watching `path`. Returns the notifier's error text on failure, when nothing of
  // this path is watched. A recursive watch covers every folder below `path` or fails: links
  // below it are not followed, and a limit of the system that leaves any folder unwatched is
  // a failure. It takes as long as the tree is large, so callers keep it off the window
  // thread; `stop` abandons it (a failure). Callable from any thread except the handler's.
  virtual std::optional<std::string> watch(const std::string& path, WatchScope scope,
                                           std::stop_token stop = {}) = 0;

  // False once the notifier has stopped for good, after its handler got an FsNotifierError.
  // Callable from any thread.
  virtual bool isRunning() const = 0;

  // How many system watches are held, for diagnostics. Callable from any thread.
  virtual size_t systemWatchCount() const = 0;
};

// Either a running notifier or the error text saying why none could be started.
struct FsNotifierStart {
  std::unique_ptr<FsNotifier> notifier;
  std::string error;
};

// The platform's notifier. Callable from any thread.
FsNotifierStart startFsNotifier(FsNoticeHandler handler);

}  // namespace lorvane
