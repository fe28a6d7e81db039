#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lorvane {

// Which file a path names, whatever name or link it was reached by: the device and the
// file's number on it. Two paths name the same file exactly when their identities are equal.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` names, links followed; nullopt when it cannot be read.
// Any thread.
std::optional<FileIdentity> fileIdentity(const std::string& path);

}  // namespace lorvane
