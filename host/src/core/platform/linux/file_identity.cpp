/*
 * Builds the identity from the device and inode of one stat call, so hard links compare equal.
 */
#include "core/platform/file_identity.h"

#include <sys/stat.h>

namespace lorvane {

std::optional<FileIdentity> fileIdentity(const std::string& path) {
  struct stat info {};
  // stat would read the text only up to a NUL and answer for that shorter path.
  if (path.find('\0') != std::string::npos || ::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace lorvane
