#pragma once

#include <string>

namespace lorvane {

// What reading a whole file gave.
struct WholeFile {
  enum class Status { kRead, kNotRegularFile, kFailed };

  Status status = Status::kFailed;
  std::string bytes;  // kRead: every byte of the file
  int error = 0;      // kFailed: the system's error code
};

// Reads the file at `path`, following links, with as few large reads as the system allows.
// A path that turns out not to be a regular file once opened (it was swapped since the caller
// looked) answers kNotRegularFile; a path with a NUL byte names nothing. Safe from any thread.
WholeFile readWholeFile(const std::string& path);

}  // namespace lorvane
