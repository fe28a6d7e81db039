#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lorvane {

inline constexpr const char* kSelftestPdfSwitch = "--selftest-pdf";

enum class StartMode { Reader, SelftestPdf };

struct CommandLine {
  StartMode mode = StartMode::Reader;
  // The first argument after the program path with a Markdown extension, kept as given.
  std::optional<std::string> launchFile;
};

// `args` includes the program path as its first element.
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace lorvane
