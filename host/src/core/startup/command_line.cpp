/*
 * Turns the program's arguments into a start mode and an optional path to open, and builds the
 * help text. One pass looks for a switch; a second looks for a path, and runs only when the first
 * found none.
 */
#include "core/startup/command_line.h"

#include <filesystem>
#include <system_error>

#include "core/paths/markdown_path.h"

namespace lorvane {
namespace {

bool existingFolder(const std::string& path) {
  std::error_code error;
  // With the error_code overload, a failed lookup answers false instead of throwing.
  return std::filesystem::is_directory(std::filesystem::u8path(path), error);
}

std::optional<StartMode> switchMode(const std::string& arg) {
  if (arg == kSelftestPdfSwitch) return StartMode::SelftestPdf;
  if (arg == kHelpSwitch || arg == kShortHelpSwitch) return StartMode::Help;
  if (arg == kVersionSwitch) return StartMode::Version;
  return std::nullopt;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args, FolderTest isFolder) {
  if (!isFolder) isFolder = existingFolder;
  CommandLine result;
  for (size_t i = 1; i < args.size(); ++i) {
    // A switch wins wherever it stands: `lorvane notes.md --help` returns Help with launchFile
    // unset.
    if (const auto mode = switchMode(args[i])) {
      result.mode = *mode;
      return result;
    }
  }
  for (size_t i = 1; i < args.size(); ++i) {
    // The folder test is skipped for a Markdown path. An argument that passes neither test, such
    // as a mistyped switch, is passed over without an error.
    if (isMarkdownPath(args[i]) || isFolder(args[i])) {
      result.launchFile = args[i];
      break;
    }
  }
  return result;
}

std::string usageText(std::string_view version) {
  const std::string v(version);
  return "Lorvane " + v +
         " — Markdown 阅读器 / Markdown reader\n"
         "\n"
         "用法：lorvane [文件.md | 文件夹]\n"
         "  打开一个 Markdown 文件，或把一个文件夹加入工作区。\n"
         "  已有窗口在运行时，交给那个窗口打开，本进程随即退出。\n"
         "  -h, --help     显示本说明后退出\n"
         "  --version      显示版本号后退出\n"
         "\n"
         "Usage: lorvane [FILE.md | FOLDER]\n"
         "  Opens a Markdown file, or adds a folder to the workspace.\n"
         "  When a window is already running, that window opens it and this process exits.\n"
         "  -h, --help     print this text and exit\n"
         "  --version      print the version and exit\n";
}

}  // namespace lorvane
