#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/startup/command_line.h"
#include "shell/gtk/gtk_shell.h"

namespace {

constexpr int kShellFailureStatus = 101;

int runPdfSelftest() {
  std::fprintf(stderr, "lorvane: --selftest-pdf: 此版本尚未包含 PDF 导出引擎，无法运行自检\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  const lorvane::CommandLine commandLine = lorvane::parseCommandLine(args);
  if (commandLine.mode == lorvane::StartMode::SelftestPdf) return runPdfSelftest();
  try {
    return lorvane::gtk::runShell(commandLine);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lorvane: 应用程序运行失败: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "lorvane: 应用程序运行失败\n");
  }
  return kShellFailureStatus;
}
