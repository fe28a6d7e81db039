#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_identity.h"

namespace lorvane {

// File and process facts the PDF export needs from the platform. Any thread.

// The system's folder for temporary files (TMPDIR on POSIX, else /tmp).
std::string systemTempFolder();

// A lock on a scratch folder that says a running process still uses it, held as long as this
// lives. Move-only.
class FolderLock {
 public:
  FolderLock() = default;
  explicit FolderLock(int fd) : fd_(fd) {}
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&& other) noexcept;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Takes the lock of `folder`, a scratch folder of this process's own; an unheld lock when
// that fails (the folder is then never swept).
FolderLock lockFolder(const std::string& folder);

// A new folder inside `parent` that only this user can enter, named `prefix` plus random
// characters, locked as in use. Answers its path, or the system error code.
struct PrivateFolder {
  std::string path;
  int systemError = 0;
  FolderLock lock;
};
PrivateFolder makePrivateFolder(const std::string& parent, std::string_view prefix);

// Removes this user's folders in `parent` named with one of `prefixes` whose lock no running
// process holds: left by a program that was killed, or that died, while it used them. Never
// follows a link, never touches another user's folder, nor a folder without a lock file (not
// one of this program's scratch folders, however it is named).
void sweepStaleFolders(const std::string& parent, const std::vector<std::string_view>& prefixes);

// Creates `path` as a new file (refusing an existing one and any link in its place) holding
// exactly `bytes`. Answers 0 or the system error code.
int writeNewFile(const std::string& path, std::string_view bytes);

// Makes `path` a fresh, empty file of this user's own: a regular file of ours left there
// earlier is replaced, anything else in its place (a link, another user's file) is refused.
// Answers 0 or the system error code.
int claimOwnFile(const std::string& path);

// What stands at the place a finished file is to go.
enum class TargetKind {
  Nothing,      // no file of that name: the file is added
  RegularFile,  // a regular file: replaced whole, never written into
  Link,         // a symbolic link: refused, never followed
  Other,        // a folder, device, socket or the like: refused
};

// What `placeFinishedFile` did: placed, refused for what stands there, or failed.
struct Placement {
  enum class Result { Placed, RefusedLink, RefusedNotRegular, RefusedOpenDocument, Failed };
  Result result = Result::Placed;
  int systemError = 0;  // for Failed
};

// What answers to `target` now, looking at the last component itself (no link followed).
// `identity` is filled for a regular file; `systemError` is set, with kind Other, when the
// place cannot be looked at.
struct TargetFacts {
  TargetKind kind = TargetKind::Nothing;
  FileIdentity identity;
  int systemError = 0;
};
TargetFacts inspectTarget(const std::string& target);

// Puts a copy of the finished file `source` at `target`: written in full beside the target
// under a name no one else has, then renamed onto it in one step, so the target is either
// what it was or the whole new file. Adds a file where none is, replaces a regular file
// unless `isProtected` says it must stay, and refuses a link or anything else in its place.
// Links in the folders above the target are followed as the user made them.
Placement placeFinishedFile(const std::string& source, const std::string& target,
                            const std::function<bool(const FileIdentity&)>& isProtected);

// Removes a folder with everything in it, following no links; failures are ignored.
void removeFolderTree(const std::string& path);

// The path with links and dot components resolved, or nullopt when that fails.
std::optional<std::string> resolvedPath(const std::string& path);

// Whether the process runs with the administrator's rights in the way that keeps the
// browser's sandbox from starting: root on POSIX. Never on Windows, where Chromium sandboxes
// itself under an administrator's token too.
bool runningAsAdministrator();

// The browsers that can print a PDF, in order of preference, as the paths to try.
std::vector<std::string> pdfBrowserCandidates();

// The first candidate that is a regular file (links followed) the process may run.
std::optional<std::string> findPdfBrowser();

}  // namespace lorvane
