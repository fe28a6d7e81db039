#include "core/startup/command_line.h"

#include <gtest/gtest.h>

namespace lorvane {
namespace {

struct Case {
  std::vector<std::string> args;
  StartMode mode;
  // Holds a folder as well as a file, spelled as it was typed: "b.MD" keeps its capitals. It is
  // nullopt when no argument qualifies or the mode is not Reader.
  std::optional<std::string> launchFile;
};

TEST(CommandLineTest, PicksTheModeAndTheFirstMarkdownArgument) {
  const std::vector<Case> cases = {
      {{"lorvane"}, StartMode::Reader, std::nullopt},
      {{"lorvane", "a.txt", "b.MD", "c.md"}, StartMode::Reader, "b.MD"},
      {{"lorvane", "notes.markdown"}, StartMode::Reader, "notes.markdown"},
      {{"lorvane", ".md", "notes.md.txt"}, StartMode::Reader, std::nullopt},
      {{"lorvane", "docs/missing.md"}, StartMode::Reader, "docs/missing.md"},
      {{"lorvane", "--selftest-pdf", "a.md"}, StartMode::SelftestPdf, std::nullopt},
      {{"lorvane", "a.md", "--selftest-pdf"}, StartMode::SelftestPdf, std::nullopt},
      {{"lorvane", "--SELFTEST-PDF", "a.md"}, StartMode::Reader, "a.md"},
      {{"lorvane", "--selftest-pdf=1", "a.md"}, StartMode::Reader, "a.md"},
      // The program path itself is never the launch file.
      {{"/opt/x.md"}, StartMode::Reader, std::nullopt},
      {{}, StartMode::Reader, std::nullopt},
      // A folder opens as a workspace root; whichever comes first of it and a file is taken.
      {{"lorvane", "notes"}, StartMode::Reader, "notes"},
      {{"lorvane", "plain.txt", "notes", "a.md"}, StartMode::Reader, "notes"},
      {{"lorvane", "a.md", "notes"}, StartMode::Reader, "a.md"},
      {{"lorvane", "missing-folder"}, StartMode::Reader, std::nullopt},
      // Help and version start no window, whatever else is named.
      {{"lorvane", "--help"}, StartMode::Help, std::nullopt},
      {{"lorvane", "a.md", "-h"}, StartMode::Help, std::nullopt},
      {{"lorvane", "--version", "a.md"}, StartMode::Version, std::nullopt},
      {{"lorvane", "--version", "--help"}, StartMode::Version, std::nullopt},
      {{"lorvane", "--help=1", "-V"}, StartMode::Reader, std::nullopt},
  };
  // Only the exact text "notes" counts as a folder here. So "missing-folder" yields nothing, while
  // "docs/missing.md" is still taken for its ending, without having to exist.
  const FolderTest onlyNotes = [](const std::string& path) { return path == "notes"; };
  for (const Case& c : cases) {
    const CommandLine parsed = parseCommandLine(c.args, onlyNotes);
    EXPECT_EQ(parsed.mode, c.mode);
    EXPECT_EQ(parsed.launchFile, c.launchFile);
  }
}

TEST(CommandLineTest, UsageNamesTheVersionAndTheSwitchesInBothLanguages) {
  const std::string usage = usageText("1.2.3");
  for (const char* part : {"Lorvane 1.2.3", "用法：", "Usage:", "--help", "--version", "文件夹"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
}

TEST(CommandLineTest, TheFileSystemDecidesWhatAFolderIs) {
  // "/" has no Markdown ending, so it can be accepted only because it is found to be a folder.
  EXPECT_EQ(parseCommandLine({"lorvane", "/"}).launchFile, "/");
  EXPECT_EQ(parseCommandLine({"lorvane", "/no/such/folder/anywhere"}).launchFile, std::nullopt);
}

}  // namespace
}  // namespace lorvane
