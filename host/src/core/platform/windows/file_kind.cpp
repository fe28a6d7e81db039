#include "core/fs/file_kind.h"

#include <windows.h>

#include "core/platform/windows/wide_text.h"

namespace lorvane {
namespace {

enum class Kind { Missing, Folder, RegularFile, Other };

// Opens the path's final target: links and junctions are followed by the system.
Kind kindThroughLinks(const std::wstring& path) {
  const HANDLE handle =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Kind::Missing;
  Kind kind = Kind::Other;
  // A device ("NUL", "COM1") exists but is neither a file nor a folder.
  if (::GetFileType(handle) == FILE_TYPE_DISK) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handle, &info)) {
      kind = Kind::Missing;
    } else {
      kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Folder
                                                                     : Kind::RegularFile;
    }
  }
  ::CloseHandle(handle);
  return kind;
}

Kind kindOf(const std::string& path) {
  const std::wstring wide = systemPath(path);
  if (wide.empty()) return Kind::Missing;
  WIN32_FILE_ATTRIBUTE_DATA data;
  // The attributes alone answer for everything but links and junctions, which they describe
  // rather than their targets, and for names the attribute query refuses (devices).
  if (::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) &&
      (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Folder
                                                                   : Kind::RegularFile;
  }
  return kindThroughLinks(wide);
}

}  // namespace

bool pathExists(const std::string& path) {
  return kindOf(path) != Kind::Missing;
}

bool isFolder(const std::string& path) {
  return kindOf(path) == Kind::Folder;
}

bool isRegularFile(const std::string& path) {
  return kindOf(path) == Kind::RegularFile;
}

}  // namespace lorvane
