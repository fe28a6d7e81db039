#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/watch/fs_notifier.h"

namespace lorvane {

// One inotify watch descriptor and the path text it reports under. A folder reached by two
// paths (a link, an overlapping root) is one descriptor: it keeps the path it was first
// watched by.
struct InotifyWatch {
  std::string path;
  WatchScope scope;
  // Named by the caller of watch(), not found below a watched folder.
  bool isRoot;
  // The watched inode, for telling when a watched file's name has moved on to another file.
  dev_t device;
  ino_t inode;
  // A removal has been reported already; later notices of the same end are dropped.
  bool gone = false;
};

// Descriptors and paths of one inotify instance. Not thread-safe: the notifier guards it.
class InotifyWatchTable {
 public:
  // Records a new descriptor. False when the descriptor is already known (the inode is
  // watched under another path), which is left as it was.
  bool add(int descriptor, InotifyWatch watch);
  InotifyWatch* find(int descriptor);
  // Forgets a descriptor the kernel has dropped.
  void forget(int descriptor);
  // Forgets `path` and every path below it; answers their descriptors so that the caller can
  // drop them from the kernel.
  std::vector<int> takeSubtree(const std::string& path);

  size_t size() const { return byDescriptor_.size(); }

 private:
  std::unordered_map<int, InotifyWatch> byDescriptor_;
  std::map<std::string, int> byPath_;  // ordered, so a subtree is one range
};

}  // namespace lorvane
