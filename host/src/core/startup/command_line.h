#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane {

inline constexpr const char* kSelftestPdfSwitch = "--selftest-pdf";
inline constexpr const char* kHelpSwitch = "--help";
inline constexpr const char* kShortHelpSwitch = "-h";
inline constexpr const char* kVersionSwitch = "--version";

enum class StartMode { Reader, SelftestPdf, Help, Version };

// Whether a path names a folder that exists; the command line asks it of arguments that are
// not Markdown files.
using FolderTest = bool (*)(const std::string& path);

struct CommandLine {
  StartMode mode = StartMode::Reader;
  // The first argument after the program path that has a Markdown extension or names an
  // existing folder, kept as given.
  std::optional<std::string> launchFile;
};

// `args` includes the program path as its first element. The first of the switches above
// decides the mode; the folder test defaults to the file system's.
CommandLine parseCommandLine(const std::vector<std::string>& args, FolderTest isFolder = nullptr);

// What --help prints, in Chinese and in English.
std::string usageText(std::string_view version);

}  // namespace lorvane
