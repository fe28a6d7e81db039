#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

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
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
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
