#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::testing_support {

// A temporary folder that tests fill with real files and links; removed with everything in it.
class ScratchTree {
 public:
  ScratchTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lorvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  ~ScratchTree() {
    std::error_code failed;
    std::filesystem::remove_all(root_, failed);
    // The library's walk names every entry by its whole path, which a deep chain outgrows;
    // rm reaches each folder relative to the one above it.
    if (failed) {
      const std::string command = "rm -rf -- '" + root_ + "'";
      [[maybe_unused]] const int status = std::system(command.c_str());
    }
  }
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;

  const std::string& root() const { return root_; }
  std::string path(std::string_view relative) const { return root_ + "/" + std::string(relative); }

  // Creates the folder and any missing parents; answers its path.
  std::string folder(std::string_view relative) const {
    std::filesystem::create_directories(path(relative));
    return path(relative);
  }

  // Creates (or replaces) a file, with missing parents; answers its path.
  std::string file(std::string_view relative, std::string_view content = "") const {
    const std::string full = path(relative);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + full);
    const ssize_t written = ::write(fd, content.data(), content.size());
    ::close(fd);
    if (written != static_cast<ssize_t>(content.size())) throw std::runtime_error("short write");
    return full;
  }

  // Creates `count` empty files named prefix0000.extension and up inside `relative`.
  void files(std::string_view relative, int count, std::string_view extension,
             std::string_view prefix = "f") const {
    const std::string dir = folder(relative);
    for (int i = 0; i < count; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "/%.*s%04d.%.*s", static_cast<int>(prefix.size()),
                    prefix.data(), i, static_cast<int>(extension.size()), extension.data());
      const int fd = ::open((dir + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) throw std::runtime_error("cannot create a file in " + dir);
      ::close(fd);
    }
  }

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

  // A symbolic link at `relative` whose target text is `target`.
  std::string link(std::string_view relative, std::string_view target) const {
    const std::string full = path(relative);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::filesystem::create_symlink(std::string(target), full);
    return full;
  }

 private:
  std::string root_;
};

// The names in `folder` in the order the file system enumerates them, read independently of
// the code under test.
inline std::vector<std::string> enumerationOrder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace lorvane::testing_support
