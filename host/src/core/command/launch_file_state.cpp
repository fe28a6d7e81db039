#include "core/command/launch_file_state.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/text/text_commands.h"

namespace lorvane {

namespace {

// What tells a file read ahead from the same file changed since.
struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file(path);
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  stamp.modified = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  return stamp;
}

}  // namespace

struct LaunchFileState::ReadAhead {
  std::string path;
  std::mutex mutex;
  std::condition_variable done;
  std::optional<Outcome> outcome;
  // Taken before and after the read: a file that changed meanwhile is not trusted.
  std::optional<FileStamp> before;
  std::optional<FileStamp> after;
};

void LaunchFileState::readAhead(BlockingPool& pool) {
  std::shared_ptr<ReadAhead> job;
  {
    std::lock_guard lock(mutex_);
    if (!path_ || readAhead_) return;
    job = std::make_shared<ReadAhead>();
    job->path = *path_;
    readAhead_ = job;
  }
  pool.submit([job] {
    std::optional<FileStamp> before = stampOf(job->path);
    Outcome outcome = Outcome::failure({});
    try {
      outcome = readTextFile(job->path);
    } catch (...) {
      // Left to the page's own read, which reports it.
      before.reset();
    }
    std::optional<FileStamp> after = stampOf(job->path);
    std::lock_guard lock(job->mutex);
    job->before = before;
    job->after = after;
    job->outcome = std::move(outcome);
    job->done.notify_all();
  });
}

std::optional<Outcome> LaunchFileState::takeReadAhead(const std::string& path) {
  std::shared_ptr<ReadAhead> job;
  {
    // The page asks for the launch file first; a text read ahead is let go at the first read.
    std::lock_guard lock(mutex_);
    job = std::move(readAhead_);
    readAhead_.reset();
  }
  if (!job || job->path != path) return std::nullopt;
  std::unique_lock lock(job->mutex);
  job->done.wait(lock, [&] { return job->outcome.has_value(); });
  if (!job->before || job->before != job->after || job->before != stampOf(path)) {
    return std::nullopt;
  }
  return std::move(job->outcome);
}

}  // namespace lorvane
