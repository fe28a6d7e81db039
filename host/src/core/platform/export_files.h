#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane {

// File and process facts the PDF export needs from the platform. Any thread.

// The system's folder for temporary files (TMPDIR on POSIX, else /tmp).
std::string systemTempFolder();

// A new folder inside `parent` that only this user can enter, named `prefix` plus random
// characters. Answers its path, or the system error code.
struct PrivateFolder {
  std::string path;
  int systemError = 0;
};
PrivateFolder makePrivateFolder(const std::string& parent, std::string_view prefix);

// Creates `path` as a new file (refusing an existing one and any link in its place) holding
// exactly `bytes`. Answers 0 or the system error code.
int writeNewFile(const std::string& path, std::string_view bytes);

// Makes `path` a fresh, empty file of this user's own: a regular file of ours left there
// earlier is replaced, anything else in its place (a link, another user's file) is refused.
// Answers 0 or the system error code.
int claimOwnFile(const std::string& path);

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
