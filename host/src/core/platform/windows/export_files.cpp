// The export's temporary folder and files on Windows. The browser search is in
// pdf_browsers.cpp.
#include "core/platform/export_files.h"

#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <bcrypt.h>
#include <sddl.h>

#include <memory>

#include "core/platform/path_text.h"
#include "core/platform/windows/wide_text.h"

namespace lorvane {
namespace {

constexpr int kFolderAttempts = 32;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

 private:
  HANDLE handle_;
};

struct LocalMemory {
  void* memory = nullptr;
  ~LocalMemory() {
    if (memory != nullptr) ::LocalFree(memory);
  }
};

// The process's user, as a SID string ("S-1-5-21-..."); empty when it cannot be read.
std::wstring currentUserSid() {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
  const Handle token(raw);
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  std::unique_ptr<char[]> buffer(new char[size]);
  if (!::GetTokenInformation(token.get(), TokenUser, buffer.get(), size, &size)) return {};
  LocalMemory text;
  if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid,
                                reinterpret_cast<wchar_t**>(&text.memory))) {
    return {};
  }
  return static_cast<wchar_t*>(text.memory);
}

// Whether the file's owner is the process's user or the owner the process gives new files
// (an elevated process gives them to the administrators' group).
bool ownedByUs(const std::wstring& path) {
  PSID owner = nullptr;
  LocalMemory descriptor;
  if (::GetNamedSecurityInfoW(
          path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
          nullptr, reinterpret_cast<PSECURITY_DESCRIPTOR*>(&descriptor.memory)) != ERROR_SUCCESS) {
    return false;
  }
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return false;
  const Handle token(raw);
  for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
    DWORD size = 0;
    ::GetTokenInformation(token.get(), kind, nullptr, 0, &size);
    if (size == 0) continue;
    std::unique_ptr<char[]> buffer(new char[size]);
    if (!::GetTokenInformation(token.get(), kind, buffer.get(), size, &size)) continue;
    const PSID ours = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid
                                        : reinterpret_cast<TOKEN_OWNER*>(buffer.get())->Owner;
    if (::EqualSid(owner, ours)) return true;
  }
  return false;
}

std::string randomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[8];
  if (::BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
    const ULONGLONG tick =
        ::GetTickCount64() ^ (static_cast<ULONGLONG>(::GetCurrentProcessId()) << 32);
    for (size_t i = 0; i < sizeof bytes; ++i)
      bytes[i] = static_cast<unsigned char>(tick >> (i * 8));
  }
  std::string suffix;
  for (const unsigned char b : bytes) suffix.push_back(kLetters[b % (sizeof kLetters - 1)]);
  return suffix;
}

DWORD createExclusive(const std::wstring& path, HANDLE& handle) {
  // CREATE_NEW refuses any name that exists, a link included; the link is never followed.
  handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  return handle == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
}

// Removes `folder` (system form) and what it holds. Links and junctions are removed
// themselves, never entered, so nothing outside the folder is touched.
void removeTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  const HANDLE find =
      ::FindFirstFileExW(joinedSystemPath(folder, L"*").c_str(), FindExInfoBasic, &data,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring_view name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = joinedSystemPath(folder, name);
      const DWORD attributes = data.dwFileAttributes;
      const bool isLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
      }
      if (isFolder && !isLink) {
        removeTree(path);
      } else if (isFolder) {
        ::RemoveDirectoryW(path.c_str());
      } else {
        ::DeleteFileW(path.c_str());
      }
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
  }
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

std::string systemTempFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) return "C:\\Windows\\Temp";
  std::wstring folder(buffer, length);
  // The system ends it with a separator; the host's paths do not, except at a root.
  if (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  return narrowed(folder);
}

PrivateFolder makePrivateFolder(const std::string& parent, std::string_view prefix) {
  // Full control for this user alone, passed on to everything made inside; no entry
  // inherited from the parent.
  const std::wstring sid = currentUserSid();
  if (sid.empty()) return {{}, static_cast<int>(::GetLastError()), {}};
  const std::wstring sddl = L"D:P(A;OICI;FA;;;" + sid + L")";
  LocalMemory descriptor;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
          sddl.c_str(), SDDL_REVISION_1,
          reinterpret_cast<PSECURITY_DESCRIPTOR*>(&descriptor.memory), nullptr)) {
    return {{}, static_cast<int>(::GetLastError()), {}};
  }
  SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), descriptor.memory, FALSE};
  DWORD error = ERROR_ALREADY_EXISTS;
  for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
    const std::string path = joinPath(parent, std::string(prefix) + randomSuffix());
    const std::wstring wide = systemPath(path);
    if (wide.empty()) return {{}, ERROR_INVALID_NAME, {}};
    if (::CreateDirectoryW(wide.c_str(), &security)) return {path, 0, lockFolder(path)};
    error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS) break;
  }
  return {{}, static_cast<int>(error), {}};
}

int writeNewFile(const std::string& path, std::string_view bytes) {
  const std::wstring wide = systemPath(path);
  if (wide.empty()) return ERROR_INVALID_NAME;
  HANDLE raw = INVALID_HANDLE_VALUE;
  if (DWORD error = createExclusive(wide, raw)) return static_cast<int>(error);
  const Handle file(raw);
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD wrote = 0;
    if (!::WriteFile(file.get(), bytes.data() + done, want, &wrote, nullptr)) {
      return static_cast<int>(::GetLastError());
    }
    done += wrote;
  }
  return 0;
}

int claimOwnFile(const std::string& path) {
  const std::wstring wide = systemPath(path);
  if (wide.empty()) return ERROR_INVALID_NAME;
  WIN32_FILE_ATTRIBUTE_DATA data;
  // The attributes describe a link itself, not its target.
  if (::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    const bool plainFile =
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    if (!plainFile || !ownedByUs(wide)) return ERROR_FILE_EXISTS;
    if (!::DeleteFileW(wide.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
      return static_cast<int>(::GetLastError());
    }
  }
  HANDLE raw = INVALID_HANDLE_VALUE;
  if (DWORD error = createExclusive(wide, raw)) return static_cast<int>(error);
  ::CloseHandle(raw);
  return 0;
}

void removeFolderTree(const std::string& path) {
  const std::wstring wide = systemPath(path);
  if (wide.empty()) return;
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    ::RemoveDirectoryW(wide.c_str());
    return;
  }
  removeTree(wide);
}

std::optional<std::string> resolvedPath(const std::string& path) {
  const std::wstring wide = systemPath(path);
  if (wide.empty()) return std::nullopt;
  const Handle handle(::CreateFileW(wide.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) return std::nullopt;
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(handle.get(), final.data(),
                                             static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
  if (length >= final.size()) {
    final.resize(length + 1);
    length = ::GetFinalPathNameByHandleW(handle.get(), final.data(),
                                         static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
  }
  if (length == 0 || length >= final.size()) return std::nullopt;
  final.resize(length);
  // A share comes back as "\\?\UNC\server\share\..."; its usual form is what a file URL can
  // carry. A drive path keeps the extended-length prefix, which the URL builder removes.
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) final = L"\\\\" + final.substr(8);
  return narrowed(final);
}

bool runningAsAdministrator() {
  // The question is whether the browser's sandbox cannot start. Chromium sandboxes itself on
  // Windows under an administrator's token too, so the sandbox always stays on here.
  return false;
}

}  // namespace lorvane
