/*
 * Looks through all arguments for the self-test switch first, so it wins wherever it stands and
 * leaves launchFile unset; only then is a document sought.
 */
#include "core/startup/command_line.h"

#include "core/paths/markdown_path.h"

namespace lorvane {

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  for (const std::string& arg : args) {
    if (arg == kSelftestPdfSwitch) {
      result.mode = StartMode::SelftestPdf;
      return result;
    }
  }
  for (size_t i = 1; i < args.size(); ++i) {
    if (isMarkdownPath(args[i])) {
      result.launchFile = args[i];
      break;
    }
  }
  return result;
}

}  // namespace lorvane
