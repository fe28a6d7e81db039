#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lorvane {

// A Markdown file opened (never through a link), to be searched. Owns its descriptor.
class OpenedFile {
 public:
  OpenedFile(int descriptor) : fd_(descriptor) {}
  OpenedFile(OpenedFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OpenedFile& operator=(OpenedFile&& other) noexcept;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  ~OpenedFile();

  enum class Read { kRead, kNotRegularFile, kFailed, kStopped };
  // Reads the whole file into the front of `buffer`, which it enlarges when needed and never
  // shrinks; `length` is the file's size. Stops early once `stop` is set. Any thread, one at a
  // time.
  Read readAll(std::string& buffer, size_t& length, const std::atomic<bool>& stop);

 private:
  int fd_;
};

// Markdown files of one folder, found by the walk and opened by whoever searches them, relative
// to the folder itself: no path is looked up again, so no link swapped into it is followed.
// Holds one descriptor of the folder until the last of its files is opened. Any thread, one at a
// time.
class FolderFiles {
 public:
  FolderFiles(int folderDescriptor, std::string folderPath, std::vector<std::string> names);
  FolderFiles(FolderFiles&& other) noexcept;
  FolderFiles& operator=(FolderFiles&& other) noexcept;
  FolderFiles(const FolderFiles&) = delete;
  FolderFiles& operator=(const FolderFiles&) = delete;
  ~FolderFiles();

  size_t size() const { return names_.size(); }
  std::string path(size_t i) const;

  enum class Open { kOpened, kGone, kFailed };
  // kGone: the name no longer leads to a regular file of its own (removed, or a link now).
  Open open(size_t i, std::optional<OpenedFile>& into) const;

 private:
  int fd_;
  std::string folderPath_;
  std::vector<std::string> names_;
};

struct SearchWalkLimits {
  int maxEntriesPerFolder;  // entries examined in one folder
  int maxDepth;             // deepest level entered (a root is level 0)
};

struct SearchWalkReport {
  size_t unreadable = 0;      // folders and files that could not be opened
  bool limitReached = false;  // a folder had more entries, or the tree more levels
};

// Hands the Markdown files below `roots` to `take`, a folder's worth (at most `batch` files) at a
// time, in a depth-first walk that follows no link below a root (a root named by a link is
// followed), enters no ignored folder, never enters one folder twice (overlapping roots, bind
// mounts), and keeps at most three folders open itself whatever the depth. `take` may block (a
// full queue); the walk ends early when it answers false or once `stop` is set. Runs on the
// caller's thread.
SearchWalkReport walkMarkdownFiles(const std::vector<std::string>& roots,
                                   const SearchWalkLimits& limits, size_t batch,
                                   const std::atomic<bool>& stop,
                                   const std::function<bool(FolderFiles)>& take);

}  // namespace lorvane
