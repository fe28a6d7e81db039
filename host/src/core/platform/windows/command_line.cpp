#include "core/platform/windows/command_line.h"

namespace lorvane {

std::wstring quotedArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes stand for themselves unless a quote follows them.
    if (c == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

std::wstring commandLineFor(const std::wstring& program, const std::vector<std::wstring>& args) {
  // The program name is read by other rules (no escapes, quotes only group), so it is quoted
  // whole; a path cannot hold a quote.
  std::wstring line = L"\"" + program + L"\"";
  for (const std::wstring& arg : args) {
    line.push_back(L' ');
    line.append(quotedArgument(arg));
  }
  return line;
}

}  // namespace lorvane
