/*
 * Parses the command line and either answers a one-shot mode (PDF self-test, help, version) and
 * exits, or sweeps stale scratch folders and runs the GTK shell. The sweep comes before the shell
 * starts, and the one-shot modes return without reaching it.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/pdf_export/pdf_export.h"
#include "core/platform/export_files.h"
#include "core/startup/command_line.h"
#include "core/startup/startup_messages.h"
#include "shell/gtk/gtk_shell.h"
#include "shell/program_version.h"

namespace {

// The exit status when an exception leaves runShell; otherwise the shell's own result is the
// status.
constexpr int kShellFailureStatus = 101;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  const lorvane::CommandLine commandLine = lorvane::parseCommandLine(args);
  switch (commandLine.mode) {
    case lorvane::StartMode::SelftestPdf:
      return lorvane::runPdfSelftest(stdout, stderr);
    case lorvane::StartMode::Help:
      std::fputs(lorvane::usageText(lorvane::programVersion()).c_str(), stdout);
      return 0;
    case lorvane::StartMode::Version:
      // The precision bounds the output by the text's length, so no terminating NUL is needed.
      std::printf("lorvane %.*s\n", static_cast<int>(lorvane::programVersion().size()),
                  lorvane::programVersion().data());
      return 0;
    case lorvane::StartMode::Reader:
      break;
  }
  // What an earlier run could not remove, killed while it printed or downloaded.
  lorvane::sweepStaleFolders(lorvane::systemTempFolder(),
                             {lorvane::kPdfScratchPrefix, "lorvane-update-"});
  try {
    return lorvane::gtk::runShell(commandLine);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lorvane: %s: %s\n", lorvane::kRunFailed, error.what());
  } catch (...) {
    std::fprintf(stderr, "lorvane: %s\n", lorvane::kRunFailed);
  }
  return kShellFailureStatus;
}
