/*
 * Covers what an export needs from Linux: a temporary place to work in, files created without
 * overwriting, and a browser to run. The functions that create things report errno values, with 0
 * for success. The browser search tries the folders of PATH and fixed install paths in order of
 * preference, and takes the first executable regular file.
 */
#include "core/platform/export_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "core/platform/path_text.h"

namespace lorvane {
namespace {

// Each browser by the names its packages put on PATH, then the folder its own package
// installs into. Edge first, as on Windows; Chromium last, as the one most Linux machines have.
struct BrowserPlaces {
  std::vector<std::string_view> commandNames;
  std::string_view installedPath;
};

const std::vector<BrowserPlaces>& browserPlaces() {
  static const std::vector<BrowserPlaces> places = {
      {{"microsoft-edge-stable", "microsoft-edge"}, "/opt/microsoft/msedge/msedge"},
      {{"google-chrome-stable", "google-chrome"}, "/opt/google/chrome/chrome"},
      {{"chromium", "chromium-browser"}, "/usr/lib/chromium/chromium"},
  };
  return places;
}

std::vector<std::string> pathFolders() {
  std::vector<std::string> folders;
  const char* value = std::getenv("PATH");
  if (value == nullptr) return folders;
  std::string_view rest(value);
  while (true) {
    const size_t colon = rest.find(':');
    // Without a colon, npos makes this the whole rest. "/usr/bin::bin:/opt" gives "/usr/bin" and
    // "/opt": the empty and the relative entry are dropped.
    const std::string_view folder = rest.substr(0, colon);
    // An empty entry would mean the current folder; a browser is never taken from there.
    if (!folder.empty() && folder.front() == '/') folders.emplace_back(folder);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders;
}

}  // namespace

std::string systemTempFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  // The lookup also fails when the environment names something that is not a folder.
  return error ? std::string("/tmp") : folder.string();
}

PrivateFolder makePrivateFolder(const std::string& parent, std::string_view prefix) {
  std::string pattern = joinPath(parent, std::string(prefix) + "XXXXXX");
  // mkdtemp() replaces the six X's in place, so pattern holds the real name afterwards. The folder
  // is open to its owner only.
  if (::mkdtemp(pattern.data()) == nullptr) return {{}, errno};
  return {pattern, 0};
}

int writeNewFile(const std::string& path, std::string_view bytes) {
  // O_EXCL fails with EEXIST when the name is taken, even by a dangling link, so existing content
  // is never overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than asked: if 4 of 10 are taken, the next round asks for the
    // remaining 6.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return error;
    }
    done += static_cast<size_t>(n);
  }
  // Linux releases the descriptor even on EINTR, so close() is not repeated. Other errors can be
  // late write failures and are reported.
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

int claimOwnFile(const std::string& path) {
  struct stat info {};
  // lstat() sees a link itself, so a link is refused below, not followed. If lstat() fails, the
  // open reports what is wrong.
  if (::lstat(path.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return EEXIST;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
  }
  // If another entry takes the name after the unlink, O_EXCL makes the claim fail. On success an
  // empty file holds the name.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

void removeFolderTree(const std::string& path) {
  std::error_code ignored;
  // The error_code overload reports file system errors without throwing, and they are dropped
  // here. Links inside the tree are removed, not followed.
  std::filesystem::remove_all(path, ignored);
}

std::optional<std::string> resolvedPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
  return std::string(buffer);
}

bool runningAsAdministrator() {
  return ::geteuid() == 0;
}

std::vector<std::string> pdfBrowserCandidates() {
  const std::vector<std::string> folders = pathFolders();
  std::vector<std::string> candidates;
  // With two PATH folders, Edge yields four command paths and then its install path, all ahead of
  // the first Chrome path.
  for (const BrowserPlaces& browser : browserPlaces()) {
    for (std::string_view name : browser.commandNames) {
      for (const std::string& folder : folders) candidates.push_back(joinPath(folder, name));
    }
    candidates.emplace_back(browser.installedPath);
  }
  return candidates;
}

std::optional<std::string> findPdfBrowser() {
  for (const std::string& candidate : pdfBrowserCandidates()) {
    struct stat info {};
    // stat() follows links, since commands on PATH are often links. The regular file test matters
    // because folders can pass X_OK too.
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace lorvane
