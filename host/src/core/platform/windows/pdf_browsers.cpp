// The Windows browsers for the PDF export: Edge before Chrome, the fixed install folders
// first, then the ones the environment names. Built only for Windows.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/platform/export_files.h"

namespace lorvane {
namespace {

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// One backslash between base and tail unless the base already ends with a separator; the
// tail keeps its forward slashes. An empty base leaves the tail relative to the current folder.
std::string joinWindows(const std::string& base, const char* tail) {
  if (base.empty()) return tail;
  const char last = base.back();
  if (last == '\\' || last == '/') return base + tail;
  return base + "\\" + tail;
}

std::wstring widePath(const std::string& text) {
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
  return wide;
}

}  // namespace

std::vector<std::string> pdfBrowserCandidates() {
  const std::string programFilesX86 = environmentValue("ProgramFiles(x86)");
  const std::string programFiles = environmentValue("ProgramFiles");
  const std::string localAppData = environmentValue("LOCALAPPDATA");
  return {
      "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe",
      "C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe",
      joinWindows(programFilesX86, "Microsoft/Edge/Application/msedge.exe"),
      joinWindows(programFiles, "Microsoft/Edge/Application/msedge.exe"),
      joinWindows(programFilesX86, "Google/Chrome/Application/chrome.exe"),
      joinWindows(programFiles, "Google/Chrome/Application/chrome.exe"),
      joinWindows(localAppData, "Google/Chrome/Application/chrome.exe"),
  };
}

std::optional<std::string> findPdfBrowser() {
  for (const std::string& candidate : pdfBrowserCandidates()) {
    const std::wstring wide = widePath(candidate);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace lorvane
