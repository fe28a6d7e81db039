#include "core/text/text_commands.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/platform/os_error.h"
#include "core/text/hex_bytes.h"
#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

namespace fs = std::filesystem;
using testing_support::fsPath;
using testing_support::ScratchTree;

class TextCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Searchable by others, so that a test may look at it under another user's identity.
    fs::permissions(fsPath(tree_.root()),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }

  std::string write(const std::string& name, const std::string& bytes) {
    return tree_.file(name, bytes);
  }
  std::string at(const std::string& name) const { return tree_.path(name); }

  ScratchTree tree_;
  const std::string dir_ = tree_.root();
};

struct ReadCase {
  const char* name;
  // A std::string because the UTF-16 case contains a zero byte, at which a C string would end.
  std::string bytes;
  const char* encoding;
  std::string content;
};

TEST_F(TextCommandsTest, ReadsFilesAndLabelsTheirEncoding) {
  // The UTF-8 mark stays in the content as U+FEFF and "\r\n" is kept, but the UTF-16 mark FF FE is
  // dropped: 2D 4E is U+4E2D in little-endian order and 0A 00 the newline. A lone FF is complete
  // in neither UTF-8 nor GBK, so it becomes U+FFFD and the label says partial.
  const ReadCase cases[] = {
      {"empty.md", "", "utf-8", ""},
      {"bom.md", "\xEF\xBB\xBF# 标题\r\n", "utf-8", "\uFEFF# 标题\r\n"},
      {"gbk.md", hexBytes("23 20 D6 D0 CE C4 CE C4 B5 B5 0A"), "gbk", "# 中文文档\n"},
      {"ff.md", hexBytes("FF"), "gbk (partial)", "\uFFFD"},
      {"utf16.md", hexBytes("FF FE 2D 4E 0A 00"), "utf-16le", "中\n"},
  };
  for (const ReadCase& c : cases) {
    const std::string path = write(c.name, c.bytes);
    const Outcome outcome = readTextFile(path);
    ASSERT_TRUE(outcome.ok()) << c.name << ": " << outcome.error();
    EXPECT_EQ(outcome.value(),
              Json({{"path", path}, {"encoding", c.encoding}, {"content", c.content}}))
        << c.name;
  }
}

TEST_F(TextCommandsTest, AnswersFieldsInOrderWithThePathAsSent) {
  write("docs/a.md", "x");
  // Extra slashes and a "." stay as they were sent.
  const std::string sent = dir_ + "//docs/./a.md";
  const Outcome outcome = readTextFile(sent);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(outcome.value().dump(),
            Json({{"path", sent}, {"encoding", "utf-8"}, {"content", "x"}}).dump());
  EXPECT_EQ(outcome.value().begin().key(), "path");
}

TEST_F(TextCommandsTest, ResolvesARelativePathAgainstTheWorkingFolder) {
  write("docs/a.md", "relative");
  const fs::path before = fs::current_path();
  fs::current_path(fsPath(dir_));
  const Outcome outcome = readTextFile("docs/a.md");
  fs::current_path(before);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(outcome.value()["path"], "docs/a.md");
  EXPECT_EQ(outcome.value()["content"], "relative");
}

TEST_F(TextCommandsTest, FollowsALinkToAFile) {
  LORVANE_SKIP_UNLESS_LINKS_ARE_FOLLOWED();
  const std::string target = write("target.md", "linked");
  tree_.link("link.md", target);
  const Outcome outcome = readTextFile(at("link.md"));
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(outcome.value()["content"], "linked");
}

TEST_F(TextCommandsTest, RefusesWhatIsNotARegularFile) {
  tree_.folder("folder.md");
  tree_.link("broken.md", at("gone.md"));
  const std::string withNul = at("folder.md") + std::string(1, '\0') + "x";
  std::vector<std::string> paths{at("folder.md"), at("missing.md"), at("broken.md"), withNul,
                                 std::string()};
#ifdef _WIN32
  paths.push_back("NUL");  // a device
#else
  ASSERT_EQ(::mkfifo(at("pipe.md").c_str(), 0600), 0);
  paths.push_back(at("pipe.md"));
#endif
  for (const std::string& path : paths) {
    const Outcome outcome = readTextFile(path);
    ASSERT_FALSE(outcome.ok()) << path;
    EXPECT_EQ(outcome.error(), "不是有效文件: " + path);
  }
}

#ifndef _WIN32
// POSIX only: permission bits, setfsuid, overcommit and /proc have no Windows counterparts;
// the Windows refusals (a file locked by another program) are in platform/windows.

// Root reads any file whatever its mode, so as root the read runs with another file-system
// identity on this thread (setfsuid), which drops root's override of file permissions.
TEST_F(TextCommandsTest, ReportsTheSystemErrorWhenTheFileCannotBeOpened) {
  const std::string path = write("secret.md", "hidden");
  // Removing the file later still works, since that takes rights on the folder rather than on the
  // file.
  fs::permissions(path, fs::perms::none);
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    ::setfsuid(65534);
    // setfsuid reports no failure and returns the previous identity. This second call passes an
    // invalid id, which changes nothing, so its result shows whether the first call took effect.
    if (::setfsuid(static_cast<uid_t>(-1)) != 65534) {
      GTEST_SKIP() << "running as root without the right to change the file-system identity";
    }
  }
  const Outcome outcome = readTextFile(path);
  // Back to root before the assertions, so that a failure does not leave TearDown running under
  // the other identity.
  if (asRoot) ::setfsuid(0);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error(), "读取失败: " + osErrorText(EACCES));
}

TEST_F(TextCommandsTest, ReportsAFileTooLargeForMemoryAsAReadFailure) {
  // A sparse file of 8 TiB takes no disk space but can never be held in memory. Only a system
  // that refuses allocations beyond its memory says so at once; one that overcommits always
  // would hand the memory out and be exhausted filling it.
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer's operator new ends the process instead of throwing";
#endif
  std::string overcommit;
  // If the setting cannot be read, the string stays empty and the test goes on.
  std::ifstream("/proc/sys/vm/overcommit_memory") >> overcommit;
  if (overcommit == "1") GTEST_SKIP() << "memory is overcommitted without limit here";
  const std::string path = write("huge.md", "");
  std::error_code error;
  // 2^43 bytes are 8 TiB. The shift needs the wide type, as it would overflow an int, and the
  // error_code form turns a refusal into a skip.
  fs::resize_file(path, uintmax_t{1} << 43, error);
  if (error) GTEST_SKIP() << "this file system cannot hold an 8 TiB sparse file";
  const Outcome outcome = readTextFile(path);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error(), "读取失败: " + osErrorText(ENOMEM));
}

TEST(ReadTextFileTest, ReportsTheSystemErrorWhenReadingFails) {
  // A regular file that opens but whose first byte (address 0 of this process) cannot be read.
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc";
  const Outcome outcome = readTextFile("/proc/self/mem");
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error(), "读取失败: " + osErrorText(EIO));
}

TEST(ReadTextFileTest, ReadsToTheEndOfAFileThatReportsNoSize) {
  if (!fs::exists("/proc/version")) GTEST_SKIP() << "no /proc";
  const Outcome outcome = readTextFile("/proc/version");
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(outcome.value()["content"].get<std::string>().rfind("Linux version", 0), 0u);
}

#endif  // _WIN32

TEST_F(TextCommandsTest, PathMetadataTellsFilesFromFolders) {
  LORVANE_SKIP_UNLESS_LINKS_ARE_FOLLOWED();
  write("a.md", "x");
  tree_.folder("folder");
  tree_.link("folder-link", at("folder"));
#ifdef _WIN32
  const std::string device = "NUL";
#else
  const std::string device = "/dev/null";
#endif
  const struct {
    std::string path;
    bool isFile;
    bool isDir;
  } cases[] = {
      {at("a.md"), true, false},
      {at("folder"), false, true},
      {at("folder-link"), false, true},
      {device, false, false},
  };
  for (const auto& c : cases) {
    const Outcome outcome = pathMetadata(c.path);
    ASSERT_TRUE(outcome.ok()) << c.path << ": " << outcome.error();
    Json kinds = outcome.value();
    kinds.erase("size");
    kinds.erase("modified_ms");
    EXPECT_EQ(kinds.dump(), Json({{"is_file", c.isFile}, {"is_dir", c.isDir}}).dump()) << c.path;
    EXPECT_EQ(outcome.value().contains("size"), c.isFile) << c.path;
  }
}

TEST_F(TextCommandsTest, PathMetadataTellsAFileChangedFromTheSizeAndTheTimeOfItsLastChange) {
  write("a.md", "first");
  const auto stamp = [&] { return pathMetadata(at("a.md")).value(); };
  const Json before = stamp();
  EXPECT_EQ(before["size"], 5);
  // Within a second of now: a real time, in milliseconds since 1970.
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  EXPECT_LT(std::abs(before["modified_ms"].get<long long>() - now), 60000);
  EXPECT_EQ(stamp(), before);

  // Same size, other text, a later time.
  write("a.md", "other");
  fs::last_write_time(at("a.md"), fs::last_write_time(at("a.md")) + std::chrono::seconds(2));
  const Json after = stamp();
  EXPECT_EQ(after["size"], 5);
  EXPECT_GT(after["modified_ms"].get<long long>(), before["modified_ms"].get<long long>());
}

TEST_F(TextCommandsTest, PathMetadataFailsForWhatDoesNotExist) {
  tree_.link("broken", at("gone"));
  for (const std::string& path : {at("missing"), at("broken"), at("a.md") + '\0'}) {
    const Outcome outcome = pathMetadata(path);
    ASSERT_FALSE(outcome.ok()) << path;
    EXPECT_EQ(outcome.error(), "路径不存在: " + path);
  }
}

}  // namespace
}  // namespace lorvane
