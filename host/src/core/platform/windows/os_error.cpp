#include "core/platform/os_error.h"

#include <windows.h>

#include "core/platform/windows/wide_text.h"

namespace lorvane {

std::string osErrorText(int code) {
  wchar_t* message = nullptr;
  // Language 0: the user's own language, as the system's dialogs speak it.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::wstring text;
  if (length > 0 && message != nullptr) text.assign(message, length);
  if (message != nullptr) ::LocalFree(message);
  // The system's messages end with a line break, which would split the message line.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
    text.pop_back();
  }
  if (text.empty()) text = L"Unknown error";
  return narrowed(text) + " (os error " + std::to_string(code) + ")";
}

}  // namespace lorvane
