#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <memory>
#include <string>

namespace lorvane {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// An open folder: its entries can be read, and what lies in it opened by name. Closed when
// the holder goes.
using OpenFolder = std::unique_ptr<DIR, DirCloser>;

// Who a folder is on its file system.
struct FolderId {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FolderId&, const FolderId&) = default;
};

// All zero when the folder's metadata cannot be read.
FolderId folderIdOf(DIR* folder);

// Opens the folder at `path`, however long the text: a path longer than the system takes in
// one call is opened a piece at a time, each piece relative to the folder before it, so only
// one name at a time counts against the system's path length. Links are followed, except a
// link as the last component when `followLast` is false. Null with errno set on failure.
// Any thread.
OpenFolder openFolderAt(const std::string& path, bool followLast);

// Opens the entry `name` of `parent` when it is a folder itself, never a link to one. Null
// with errno set otherwise (ELOOP for a link, ENOTDIR for anything else).
OpenFolder openSubfolder(DIR* parent, const std::string& name);

// Opens the folder that holds `child` in the file system. Null with errno set on failure.
OpenFolder openParentFolder(DIR* child);

}  // namespace lorvane
