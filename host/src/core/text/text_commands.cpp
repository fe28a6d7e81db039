#include "core/text/text_commands.h"

#include <chrono>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/fs/file_kind.h"
#include "core/fs/fs_messages.h"
#include "core/platform/os_error.h"
#include "core/platform/whole_file.h"
#include "core/text/file_text.h"

namespace lorvane {

namespace {

Outcome readAndDecode(const std::string& path) {
  WholeFile file = readWholeFile(path);
  switch (file.status) {
    case WholeFile::Status::kNotRegularFile:
      return Outcome::failure(std::string(kNotAFilePrefix) + path);
    case WholeFile::Status::kFailed:
      return Outcome::failure(std::string(kReadFailedPrefix) + osErrorText(file.error));
    case WholeFile::Status::kRead:
      break;
  }
  // Only kRead gets this far. Moving the bytes lets a valid UTF-8 document reach the result
  // without a copy of its text.
  FileText text = decodeFileText(std::move(file.bytes));
  Json result = Json::object();
  result["path"] = path;
  result["encoding"] = std::move(text.encoding);
  result["content"] = std::move(text.content);
  return Outcome::success(std::move(result));
}

}  // namespace

Outcome readTextFile(const std::string& path) {
  if (!isRegularFile(path)) return Outcome::failure(std::string(kNotAFilePrefix) + path);
  try {
    return readAndDecode(path);
  } catch (const std::bad_alloc&) {
    // A file larger than the memory the process can have: reading it failed for want of memory.
    return Outcome::failure(std::string(kReadFailedPrefix) + osErrorText(kOutOfMemoryError));
  } catch (const std::length_error&) {
    return Outcome::failure(std::string(kReadFailedPrefix) + osErrorText(kOutOfMemoryError));
  }
}

Outcome pathMetadata(const std::string& path) {
  if (!pathExists(path)) return Outcome::failure(std::string(kPathMissingPrefix) + path);
  Json result = Json::object();
  const bool file = isRegularFile(path);
  result["is_file"] = file;
  result["is_dir"] = isFolder(path);
  // A file's size and last change, so that the page can tell whether what it shows is still
  // what the file holds; absent when they cannot be read.
  if (file) {
    std::error_code error;
    const std::filesystem::path at = std::filesystem::u8path(path);
    const auto size = std::filesystem::file_size(at, error);
    if (!error) result["size"] = static_cast<uint64_t>(size);
    const auto modified = std::filesystem::last_write_time(at, error);
    if (!error) {
      result["modified_ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::file_clock::to_sys(modified).time_since_epoch())
                                  .count();
    }
  }
  return Outcome::success(std::move(result));
}

}  // namespace lorvane
