#include "core/platform/file_identity.h"

#include <windows.h>

#include "core/platform/windows/wide_text.h"

namespace lorvane {

std::optional<FileIdentity> fileIdentity(const std::string& path) {
  const std::wstring wide = systemPath(path);
  if (wide.empty()) return std::nullopt;
  // No access asked: only the file's facts are read, so a file open elsewhere still answers.
  const HANDLE file =
      ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool read = ::GetFileInformationByHandle(file, &info);
  ::CloseHandle(file);
  if (!read) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace lorvane
