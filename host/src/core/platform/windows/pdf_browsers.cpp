// The Windows browsers for the PDF export: Edge before Chrome, the fixed install folders
// first, then the ones the environment names. Built only for Windows.
#include <windows.h>

#include <string>
#include <vector>

#include "core/fs/file_kind.h"
#include "core/platform/export_files.h"
#include "core/platform/windows/wide_text.h"

namespace lorvane {
namespace {

// Read as UTF-16: the narrow environment is in the ANSI code page, which cannot spell every
// user name ("C:\Users\张三\AppData\Local").
std::string environmentValue(const wchar_t* name) {
  const DWORD needed = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (needed == 0) return {};
  std::wstring value(needed, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, value.data(), needed);
  if (length == 0 || length >= needed) return {};
  value.resize(length);
  return narrowed(value);
}

// One backslash between base and tail unless the base already ends with a separator; the
// tail keeps its forward slashes. An empty base leaves the tail relative to the current folder.
std::string joinWindows(const std::string& base, const char* tail) {
  if (base.empty()) return tail;
  const char last = base.back();
  if (last == '\\' || last == '/') return base + tail;
  return base + "\\" + tail;
}

}  // namespace

std::vector<std::string> pdfBrowserCandidates() {
  const std::string programFilesX86 = environmentValue(L"ProgramFiles(x86)");
  const std::string programFiles = environmentValue(L"ProgramFiles");
  const std::string localAppData = environmentValue(L"LOCALAPPDATA");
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
    // Links are followed: an install that links its executable elsewhere still counts.
    if (isRegularFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace lorvane
