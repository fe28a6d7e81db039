#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/command/host_services.h"
#include "core/command/outcome.h"

namespace lorvane {

// The Markdown file named on the command line, handed to the page at most once, and its
// text, read ahead while the web view starts so that the page's first read finds it ready.
// Safe from any thread.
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

  // Reads and decodes the stored file on `pool`, as `read_text_file` would.
  void readAhead(BlockingPool& pool);

  // The answer read ahead for `path`, when the file is still the one that was read (same size
  // and modification time); otherwise nothing, and the caller reads it itself. The text read
  // ahead is let go at the first call, whichever path it asks for. Waits for a read still
  // under way.
  std::optional<Outcome> takeReadAhead(const std::string& path);

 private:
  struct ReadAhead;

  std::mutex mutex_;
  std::optional<std::string> path_;
  std::shared_ptr<ReadAhead> readAhead_;
};

}  // namespace lorvane
