#include "core/text/text_commands.h"

#include <new>
#include <stdexcept>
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
  result["is_file"] = isRegularFile(path);
  result["is_dir"] = isFolder(path);
  return Outcome::success(std::move(result));
}

}  // namespace lorvane
