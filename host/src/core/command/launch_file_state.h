#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace lorvane {

// The Markdown file named on the command line, handed to the page at most once. Safe from
// any thread.
class LaunchFileState {
 public:
  void store(std::optional<std::string> path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
  }

  std::optional<std::string> take() {
    std::lock_guard lock(mutex_);
    std::optional<std::string> taken = std::move(path_);
    path_.reset();
    return taken;
  }

 private:
  std::mutex mutex_;
  std::optional<std::string> path_;
};

}  // namespace lorvane
