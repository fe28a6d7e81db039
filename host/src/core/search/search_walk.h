#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lorvane {

// A Markdown file the walk has opened (never through a link), waiting to be searched. Owns
// its descriptor: closed when the holder goes.
class OpenedFile {
 public:
  OpenedFile(int descriptor, std::string path) : fd_(descriptor), path_(std::move(path)) {}
  OpenedFile(OpenedFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
    other.fd_ = -1;
  }
  OpenedFile& operator=(OpenedFile&& other) noexcept;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  ~OpenedFile();

  const std::string& path() const { return path_; }

  enum class Read { kRead, kNotRegularFile, kFailed, kStopped };
  // Reads the whole file into the front of `buffer`, which it enlarges when needed and never
  // shrinks; `length` is the file's size. Stops early once `stop` is set. Any thread, one at a
  // time.
  Read readAll(std::string& buffer, size_t& length, const std::atomic<bool>& stop);

 private:
  int fd_;
  std::string path_;
};

struct SearchWalkLimits {
  int maxEntriesPerFolder;  // entries examined in one folder
  int maxDepth;             // deepest level entered (a root is level 0)
};

struct SearchWalkReport {
  size_t unreadable = 0;       // folders and files that could not be opened
  bool limitReached = false;   // a folder had more entries, or the tree more levels
};

// Hands every Markdown file below `roots` to `take`, opened, in a depth-first walk that
// follows no link below a root (a root named by a link is followed), enters no ignored
// folder, never enters one folder twice (overlapping roots, bind mounts), and keeps at most
// three folders open at a time whatever the depth. `take` may block (a full queue); the walk
// ends early when it answers false or once `stop` is set. Runs on the caller's thread.
SearchWalkReport walkMarkdownFiles(const std::vector<std::string>& roots,
                                   const SearchWalkLimits& limits, const std::atomic<bool>& stop,
                                   const std::function<bool(OpenedFile)>& take);

}  // namespace lorvane
