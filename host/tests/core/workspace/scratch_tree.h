#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/path_text.h"
#ifdef _WIN32
#include "core/platform/windows/wide_text.h"
#endif

namespace lorvane::testing_support {

// The separator the host puts between a folder and a name it lists.
inline const std::string kSep(1, kPathSeparator);

// UTF-8 path text as a std::filesystem path. Windows reads a narrow path in the ANSI code
// page, which cannot spell every name, so the text goes through UTF-16 there.
inline std::filesystem::path fsPath(std::string_view text) {
#ifdef _WIN32
  return std::filesystem::path(widened(text));
#else
  return std::filesystem::path(text);
#endif
}

inline std::string pathText(const std::filesystem::path& path) {
#ifdef _WIN32
  return narrowed(path.wstring());
#else
  return path.string();
#endif
}

// `relative` written with "/" as the platform writes it.
inline std::string nativeSeparators(std::string_view relative) {
  std::string text(relative);
  for (char& c : text) {
    if (c == '/') c = kPathSeparator;
  }
  return text;
}

// A temporary folder that tests fill with real files and links; removed with everything in it.
class ScratchTree {
 public:
  ScratchTree() {
    std::random_device random;
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
      // Short, as mkdtemp's would be: a browser's socket below it must fit in 108 bytes.
      char suffix[9];
      std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
      const std::filesystem::path candidate = temp / ("lorvane-test-" + std::string(suffix));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) root_ = pathText(candidate);
    }
    if (root_.empty()) throw std::runtime_error("cannot make a scratch folder");
  }
  ~ScratchTree() {
    std::error_code failed;
    std::filesystem::remove_all(fsPath(root_), failed);
#ifndef _WIN32
    // The library's walk names every entry by its whole path, which a deep chain outgrows;
    // rm reaches each folder relative to the one above it.
    if (failed) {
      const std::string command = "rm -rf -- '" + root_ + "'";
      [[maybe_unused]] const int status = std::system(command.c_str());
    }
#endif
  }
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;

  const std::string& root() const {
    return root_;
  }
  std::string path(std::string_view relative) const {
    return root_ + kSep + nativeSeparators(relative);
  }

  // Creates the folder and any missing parents; answers its path.
  std::string folder(std::string_view relative) const {
    std::filesystem::create_directories(fsPath(path(relative)));
    return path(relative);
  }

  // Creates (or replaces) a file, with missing parents; answers its path.
  std::string file(std::string_view relative, std::string_view content = "") const {
    const std::string full = path(relative);
    std::filesystem::create_directories(fsPath(full).parent_path());
    std::ofstream out(fsPath(full), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + full);
    return full;
  }

  // Creates `count` empty files named prefix0000.extension and up inside `relative`.
  void files(std::string_view relative, int count, std::string_view extension,
             std::string_view prefix = "f") const {
    const std::string dir = folder(relative);
    for (int i = 0; i < count; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "%.*s%04d.%.*s", static_cast<int>(prefix.size()),
                    prefix.data(), i, static_cast<int>(extension.size()), extension.data());
      std::ofstream out(fsPath(dir) / name, std::ios::binary);
      if (!out) throw std::runtime_error("cannot create a file in " + dir);
    }
  }

#ifndef _WIN32
  // A chain of `depth` folders each named `name`, below the folder `relative` (made if
  // missing). Made one level at a time, so that its path may be longer than the system takes
  // in one call. Answers the path of the deepest folder.
  std::string chain(std::string_view relative, int depth, std::string_view name) const {
    std::string bottom = folder(relative);
    int fd = ::open(bottom.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string nameText(name);
    for (int i = 0; i < depth; ++i) {
      if (fd < 0 || (::mkdirat(fd, nameText.c_str(), 0755) != 0 && errno != EEXIST)) {
        throw std::runtime_error("cannot make a chain below " + bottom);
      }
      const int next = ::openat(fd, nameText.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(fd);
      fd = next;
      bottom += "/" + nameText;
    }
    if (fd >= 0) ::close(fd);
    return bottom;
  }

  enum class Made { File, Folder, Link };

  // Makes a file, a folder or a link to `target` at `path` below the scratch root, however
  // long the path: each component is reached relative to the one before it.
  void makeDeep(const std::string& path, Made made = Made::File,
                const std::string& target = {}) const {
    if (path.compare(0, root_.size() + 1, root_ + "/") != 0) {
      throw std::runtime_error(path + " is not below the scratch root");
    }
    int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    size_t start = root_.size() + 1;
    for (size_t cut; fd >= 0 && (cut = path.find('/', start)) != std::string::npos;
         start = cut + 1) {
      const int next =
          ::openat(fd, path.substr(start, cut - start).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(fd);
      fd = next;
    }
    const std::string last = path.substr(start);
    bool done = false;
    if (fd >= 0 && made == Made::Folder) done = ::mkdirat(fd, last.c_str(), 0755) == 0;
    if (fd >= 0 && made == Made::Link) done = ::symlinkat(target.c_str(), fd, last.c_str()) == 0;
    if (fd >= 0 && made == Made::File) {
      const int file = ::openat(fd, last.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (file >= 0) ::close(file);
      done = file >= 0;
    }
    if (fd >= 0) ::close(fd);
    if (!done) throw std::runtime_error("cannot make " + path);
  }

#endif

  // A symbolic link at `relative` whose target text is `target` (written with "/").
  std::string link(std::string_view relative, std::string_view target) const {
    const std::string full = path(relative);
    std::filesystem::create_directories(fsPath(full).parent_path());
#ifdef _WIN32
    // A link to a folder is a folder link on Windows: which kind is fixed when it is made.
    const std::filesystem::path targetPath = fsPath(nativeSeparators(target));
    const std::filesystem::path resolved =
        targetPath.is_absolute() ? targetPath : fsPath(full).parent_path() / targetPath;
    std::error_code ignored;
    const DWORD flags =
        (std::filesystem::is_directory(resolved, ignored) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (!::CreateSymbolicLinkW(fsPath(full).c_str(), targetPath.c_str(), flags)) {
      throw std::runtime_error("cannot make the link " + full);
    }
#else
    std::filesystem::create_symlink(std::string(target), full);
#endif
    return full;
  }

 private:
  std::string root_;
};

// Whether the symbolic links the tests make exist and are followed. On Windows making one
// takes developer mode or the right to make links; Wine 8's CreateSymbolicLinkW answers that
// it succeeded and makes nothing at all. A test about following links is skipped there.
inline bool linksAreFollowed() {
#ifdef _WIN32
  static const bool followed = [] {
    ScratchTree tree;
    const std::string target = tree.file("target", "x");
    try {
      tree.link("link", target);
    } catch (const std::exception&) {
      return false;
    }
    const DWORD attributes = ::GetFileAttributesW(fsPath(tree.path("link")).c_str());
    const HANDLE handle = ::CreateFileW(fsPath(tree.path("link")).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    char byte = 0;
    DWORD got = 0;
    const bool read = ::ReadFile(handle, &byte, 1, &got, nullptr) && got == 1 && byte == 'x';
    ::CloseHandle(handle);
    return read && attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  }();
  return followed;
#else
  return true;
#endif
}

#define LORVANE_SKIP_UNLESS_LINKS_ARE_FOLLOWED()                         \
  if (!::lorvane::testing_support::linksAreFollowed())                   \
  GTEST_SKIP() << "no symbolic links here (known to differ under Wine: " \
                  "CreateSymbolicLinkW succeeds and makes nothing)"

// The names in `folder` in the order the file system enumerates them, read independently of
// the code under test.
inline std::vector<std::string> enumerationOrder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fsPath(folder), error)) {
    names.push_back(pathText(entry.path().filename()));
  }
  return names;
}

}  // namespace lorvane::testing_support
