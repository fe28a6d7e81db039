#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/pdf_export/pdf_export.h"
#include "core/platform/export_files.h"
#include "core/startup/command_line.h"
#include "core/startup/startup_messages.h"
#include "shell/gtk/gtk_shell.h"

namespace {

constexpr int kShellFailureStatus = 101;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  const lorvane::CommandLine commandLine = lorvane::parseCommandLine(args);
  // What an earlier run could not remove, killed while it printed or downloaded.
  lorvane::sweepStaleFolders(lorvane::systemTempFolder(),
                             {lorvane::kPdfScratchPrefix, "lorvane-update-"});
  if (commandLine.mode == lorvane::StartMode::SelftestPdf) {
    return lorvane::runPdfSelftest(stdout, stderr);
  }
  try {
    return lorvane::gtk::runShell(commandLine);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lorvane: %s: %s\n", lorvane::kRunFailed, error.what());
  } catch (...) {
    std::fprintf(stderr, "lorvane: %s\n", lorvane::kRunFailed);
  }
  return kShellFailureStatus;
}
