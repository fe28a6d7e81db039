#include "core/platform/whole_file.h"

#include <windows.h>

#include <algorithm>

#include "core/platform/large_pages.h"
#include "core/platform/windows/wide_text.h"

namespace lorvane {
namespace {

// ReadFile takes a 32-bit count; larger files are read in pieces of this size.
constexpr DWORD kLargestRead = 1u << 30;

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

WholeFile failed(DWORD error) {
  WholeFile file;
  file.status = WholeFile::Status::kFailed;
  file.error = static_cast<int>(error);
  return file;
}

// Fills `buffer` until it is full or the file ends; false with the error on failure.
bool readFully(HANDLE handle, char* buffer, size_t size, size_t& done, DWORD& error) {
  done = 0;
  while (done < size) {
    const DWORD want = static_cast<DWORD>(std::min<size_t>(size - done, kLargestRead));
    DWORD got = 0;
    if (!::ReadFile(handle, buffer + done, want, &got, nullptr)) {
      error = ::GetLastError();
      // A pipe's writer went away: that is its end, not a failure.
      if (error == ERROR_BROKEN_PIPE) return true;
      return false;
    }
    if (got == 0) break;
    done += got;
  }
  return true;
}

}  // namespace

WholeFile readWholeFile(const std::string& path) {
  WholeFile file;
  const std::wstring wide = systemPath(path);
  if (wide.empty()) {
    file.status = WholeFile::Status::kNotRegularFile;
    return file;
  }
  // Sharing reading, writing and deletion with everyone: an editor that holds the document
  // open, even for writing, does not keep it from being read. Backup semantics let a folder
  // swapped in since the caller looked be opened, so that it can be told from a file.
  const FileHandle handle(::CreateFileW(
      wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (handle.get() == INVALID_HANDLE_VALUE) return failed(::GetLastError());
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(handle.get()) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(handle.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    file.status = WholeFile::Status::kNotRegularFile;
    return file;
  }

  // One read of the size the system reports, then reads until the end, since the file may
  // have grown meanwhile; the extra reads go through a small buffer.
  const unsigned long long size =
      (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  std::string& bytes = file.bytes;
  bytes.reserve(static_cast<size_t>(size));
  adviseLargePages(bytes.data(), bytes.capacity());
  bytes.resize(static_cast<size_t>(size));
  size_t first = 0;
  DWORD error = 0;
  if (!readFully(handle.get(), bytes.data(), bytes.size(), first, error)) return failed(error);
  if (first < bytes.size()) {
    bytes.resize(first);
  } else {
    char more[16384];
    for (;;) {
      size_t got = 0;
      if (!readFully(handle.get(), more, sizeof more, got, error)) return failed(error);
      bytes.append(more, got);
      if (got < sizeof more) break;
    }
  }
  file.status = WholeFile::Status::kRead;
  return file;
}

}  // namespace lorvane
