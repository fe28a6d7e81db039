/*
 * Checks how parseCommandLine turns an argument list into a start mode and an optional file to
 * open, by running a table of argument lists through it.
 */
#include "core/startup/command_line.h"

#include <gtest/gtest.h>

namespace lorvane {
namespace {

struct Case {
  std::vector<std::string> args;
  StartMode mode;
  std::optional<std::string> launchFile;
};

TEST(CommandLineTest, PicksTheModeAndTheFirstMarkdownArgument) {
  // The flag counts only when spelled exactly, at whatever position after the program name, and
  // then no file is reported. Extensions match in either case, ".md" alone is not a file name, and
  // a missing file is still accepted, since the path is judged by its text.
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
  };
  for (const Case& c : cases) {
    const CommandLine parsed = parseCommandLine(c.args);
    EXPECT_EQ(parsed.mode, c.mode);
    EXPECT_EQ(parsed.launchFile, c.launchFile);
  }
}

}  // namespace
}  // namespace lorvane
