#include "core/workspace/dir_reader.h"

#include <windows.h>

#include <memory>

#include "core/fs/file_kind.h"
#include "core/platform/path_text.h"
#include "core/platform/windows/wide_text.h"

namespace lorvane {
namespace {

// An open enumeration and what the reader needs to go on from it.
struct Enumeration {
  std::string path;  // the folder's path text, for opening what lies in it
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
  bool holdsUnread = false;  // `data` is an entry that next() has not handed out yet
  std::string name;          // the current entry's name
  DWORD attributes = 0;      // the current entry's attributes, as the enumeration saw them
  ~Enumeration() {
    if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
  }
};

Enumeration* asEnumeration(void* handle) {
  return static_cast<Enumeration*>(handle);
}

bool isDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// The identity of whatever the path names at the end of its links.
FolderIdentity identityOf(const std::wstring& path) {
  const HANDLE handle =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info;
  FolderIdentity identity;
  if (::GetFileInformationByHandle(handle, &info)) {
    identity.device = info.dwVolumeSerialNumber;
    identity.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  }
  ::CloseHandle(handle);
  return identity;
}

// The final path of the folder at `path` (links resolved), in extended-length form.
std::wstring finalPathOf(const std::wstring& path) {
  const HANDLE handle =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                             VOLUME_NAME_DOS);
  if (length >= final.size()) {
    final.resize(length + 1);
    length = ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                         VOLUME_NAME_DOS);
  }
  ::CloseHandle(handle);
  if (length == 0 || length >= final.size()) return {};
  final.resize(length);
  return final;
}

}  // namespace

DirReader DirReader::open(const std::string& path) {
  const std::wstring folder = systemPath(path);
  if (folder.empty()) return DirReader(nullptr, ERROR_FILE_NOT_FOUND);
  // The enumeration of a file's "\*" fails with a code that does not say so; ask first.
  const DWORD attributes = ::GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return DirReader(nullptr, ::GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return DirReader(nullptr, ERROR_DIRECTORY);
  auto enumeration = std::make_unique<Enumeration>();
  enumeration->path = path;
  // Basic information leaves out the short 8.3 names; a large fetch asks for many entries per
  // trip to the file system.
  enumeration->find = ::FindFirstFileExW(joinedSystemPath(folder, L"*").c_str(), FindExInfoBasic,
                                         &enumeration->data, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH);
  if (enumeration->find == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // A drive's root has no "." entry, so when it is empty nothing at all matches.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES) {
      return DirReader(nullptr, static_cast<int>(error));
    }
  } else {
    enumeration->holdsUnread = true;
  }
  return DirReader(enumeration.release(), 0);
}

DirReader DirReader::openChild(const DirReader& parent, std::string_view name) {
  if (!parent.isOpen()) return DirReader(nullptr, ERROR_INVALID_HANDLE);
  if (name.find('\0') != std::string_view::npos) return DirReader(nullptr, ERROR_FILE_NOT_FOUND);
  return open(joinPath(asEnumeration(parent.handle_)->path, name));
}

DirReader DirReader::openParent(const DirReader& child) {
  if (!child.isOpen()) return DirReader(nullptr, ERROR_INVALID_HANDLE);
  // The parent in the file system is the one of the folder's final path, not of the text it
  // was reached by, which may have passed through a link.
  std::wstring final = finalPathOf(systemPath(asEnumeration(child.handle_)->path));
  if (final.empty()) return DirReader(nullptr, ERROR_PATH_NOT_FOUND);
  // "\\?\C:\a\b" goes up to "\\?\C:\a", "\\?\C:\a" to "\\?\C:\", and a root is its own parent.
  const size_t cut = final.find_last_of(L'\\');
  if (cut != std::wstring::npos && cut + 1 < final.size()) {
    final.resize(final[cut - 1] == L':' ? cut + 1 : cut);
  }
  return open(narrowed(final));
}

DirReader::DirReader(DirReader&& other) noexcept
    : handle_(other.handle_),
      error_(other.error_),
      name_(other.name_),
      entryType_(other.entryType_) {
  other.handle_ = nullptr;
}

DirReader& DirReader::operator=(DirReader&& other) noexcept {
  if (this != &other) {
    delete asEnumeration(handle_);
    handle_ = other.handle_;
    error_ = other.error_;
    name_ = other.name_;
    entryType_ = other.entryType_;
    other.handle_ = nullptr;
  }
  return *this;
}

DirReader::~DirReader() {
  delete asEnumeration(handle_);
}

DirReader::Step DirReader::next() {
  Enumeration* enumeration = asEnumeration(handle_);
  if (enumeration == nullptr || enumeration->find == INVALID_HANDLE_VALUE) return Step::End;
  for (;;) {
    if (!enumeration->holdsUnread) {
      if (!::FindNextFileW(enumeration->find, &enumeration->data)) {
        const DWORD error = ::GetLastError();
        ::FindClose(enumeration->find);
        enumeration->find = INVALID_HANDLE_VALUE;
        if (error == ERROR_NO_MORE_FILES) return error_ = 0, Step::End;
        error_ = static_cast<int>(error);
        return Step::Failed;
      }
    }
    enumeration->holdsUnread = false;
    if (isDotOrDotDot(enumeration->data.cFileName)) continue;
    enumeration->name = narrowed(enumeration->data.cFileName);
    enumeration->attributes = enumeration->data.dwFileAttributes;
    name_ = enumeration->name;
    return Step::Entry;
  }
}

bool DirReader::entryIsFolder() const {
  const Enumeration* enumeration = asEnumeration(handle_);
  if (enumeration == nullptr) return false;
  // The attributes are exact for everything but links and junctions, which describe
  // themselves; only those need a look at their target.
  if ((enumeration->attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return (enumeration->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }
  return isFolder(joinPath(enumeration->path, enumeration->name));
}

FolderIdentity DirReader::identity() const {
  const Enumeration* enumeration = asEnumeration(handle_);
  if (enumeration == nullptr) return {};
  return identityOf(systemPath(enumeration->path));
}

}  // namespace lorvane
