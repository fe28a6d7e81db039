// The Windows path rules the commands rely on: either slash, relative paths, drive roots,
// shares, CJK names, long paths and files another program holds open.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "core/fs/file_kind.h"
#include "core/platform/os_error.h"
#include "core/platform/path_text.h"
#include "core/platform/windows/wide_text.h"
#include "core/text/text_commands.h"
#include "core/workspace/dir_reader.h"
#include "core/workspace/scratch_tree.h"
#include "core/workspace/within_folder.h"
#include "core/workspace/workspace_commands.h"
#include "core/workspace/workspace_test_support.h"

namespace lorvane {
namespace {

using testing_support::answerOf;
using testing_support::fsPath;
using testing_support::namesOf;
using testing_support::ScratchTree;

TEST(WindowsPathText, JoinsWithABackslashAndReadsEitherSlash) {
  EXPECT_EQ(joinPath("C:\\docs", "a.md"), "C:\\docs\\a.md");
  EXPECT_EQ(joinPath("C:/docs/", "a.md"), "C:/docs/a.md");
  EXPECT_EQ(joinPath("C:\\", "a.md"), "C:\\a.md");
  struct Case {
    const char* path;
    const char* last;
  };
  for (const Case& c :
       {Case{"C:\\docs\\a.md", "a.md"}, Case{"C:/docs/a.md", "a.md"}, Case{"C:\\docs\\", "docs"},
        Case{"C:\\", ""}, Case{"C:", ""}, Case{"C:a.md", "a.md"}, Case{"\\\\server\\share", ""},
        Case{"\\\\server\\share\\x.md", "x.md"}, Case{"docs/a.md", "a.md"}}) {
    EXPECT_EQ(lastPathComponent(c.path), c.last) << c.path;
  }
}

TEST(WindowsPathText, ComparesByComponentsWithTheDriveLetterInEitherCase) {
  struct Case {
    const char* path;
    const char* folder;
    bool within;
  };
  for (const Case& c :
       {Case{"C:\\a\\b", "c:/a", true}, Case{"c:/a//b/", "C:\\a\\", true},
        Case{"C:\\A\\b", "C:\\a", false}, Case{"D:\\a\\b", "C:\\a", false},
        Case{"C:\\x", "C:\\", true}, Case{"C:a", "C:\\", false},
        Case{"\\\\srv\\share\\x", "\\\\srv\\share", true},
        Case{"//srv/share/x", "\\\\srv\\share\\", true},
        Case{"\\\\srv\\other\\x", "\\\\srv\\share", false}, Case{"\\a\\b", "/a", true}}) {
    EXPECT_EQ(isWithinFolder(c.path, c.folder), c.within) << c.path << " in " << c.folder;
  }
}

TEST(WindowsPathText, WideTextRoundTripsAndLongPathsGetThePrefix) {
  const std::string text = "C:\\文档\\😀 notes.md";
  EXPECT_EQ(narrowed(widened(text)), text);
  // An unpaired surrogate survives the trip, so a name the system gave still names its file.
  const std::wstring lone = L"a\xD800z";
  EXPECT_EQ(widened(narrowed(lone)), lone);
  EXPECT_EQ(systemPath("C:/short/a.md"), L"C:/short/a.md");
  EXPECT_TRUE(systemPath(std::string("a\0b", 3)).empty());
  const std::string deep = "C:\\" + std::string(300, 'x') + "\\..\\a.md";
  EXPECT_EQ(systemPath(deep), L"\\\\?\\C:\\a.md");
  EXPECT_EQ(systemPath("\\\\srv\\share\\" + std::string(300, 'y')),
            L"\\\\?\\UNC\\srv\\share\\" + std::wstring(300, L'y'));
}

TEST(WindowsPaths, EitherSlashAndRelativePathsReachTheSameFile) {
  ScratchTree tree;
  tree.file("docs/a.md", "same");
  const std::string forward = tree.root() + "/docs/a.md";
  for (const std::string& path : {tree.path("docs/a.md"), forward}) {
    const Outcome outcome = readTextFile(path);
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(outcome.value()["path"], path);
    EXPECT_EQ(outcome.value()["content"], "same");
  }
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(fsPath(tree.root()));
  const Outcome relative = readTextFile("docs\\a.md");
  const Outcome listed = listWorkspaceDir("docs");
  std::filesystem::current_path(before);
  ASSERT_TRUE(relative.ok()) << relative.error();
  EXPECT_EQ(relative.value()["path"], "docs\\a.md");
  EXPECT_EQ(answerOf(listed).at("children")[0].at("path"), "docs\\a.md");
}

TEST(WindowsPaths, ADriveRootIsAFolderNamedByItsWholeText) {
  EXPECT_TRUE(isFolder("C:\\"));
  EXPECT_TRUE(isFolder("C:/"));
  const Json root = answerOf(listWorkspaceDir("C:\\"));
  EXPECT_TRUE(root.at("children").is_array());
  // Listing a whole drive is bounded like any other folder; only the root node's name is
  // asked for here.
  const Outcome scan = scanWorkspaceRoot("C:\\");
  ASSERT_TRUE(scan.ok()) << scan.error();
  EXPECT_EQ(scan.value().at("name"), "C:\\");
}

TEST(WindowsPaths, NamesWithCjkCharactersAreListedReadAndProbed) {
  ScratchTree tree;
  tree.file("笔记/第一章.md", "# 第一章");
  tree.file("说明.md", "中文");
  const Json node = answerOf(scanWorkspaceRoot(tree.root()));
  EXPECT_EQ(namesOf(node.at("children")), (std::vector<std::string>{"笔记", "说明.md"}));
  EXPECT_EQ(node.at("children")[1].at("path"), tree.path("说明.md"));
  const Outcome text = readTextFile(tree.path("笔记/第一章.md"));
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value()["content"], "# 第一章");
  EXPECT_EQ(answerOf(findFirstMarkdown(tree.path("笔记"))), tree.path("笔记/第一章.md"));
}

TEST(WindowsPaths, AFileAnotherProgramHoldsOpenForWritingIsStillRead) {
  ScratchTree tree;
  const std::string path = tree.file("open.md", "held");
  // What an editor does: the file open for writing, others allowed to read and write it.
  // Sharing is judged per handle, so a handle of this process stands for another program's.
  const HANDLE editor =
      ::CreateFileW(fsPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(editor, INVALID_HANDLE_VALUE);
  const Outcome shared = readTextFile(path);
  ::CloseHandle(editor);
  ASSERT_TRUE(shared.ok()) << shared.error();
  EXPECT_EQ(shared.value()["content"], "held");

  // A program that locks the file against everyone makes the read fail with the system's text.
  const HANDLE locker = ::CreateFileW(fsPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(locker, INVALID_HANDLE_VALUE);
  const Outcome locked = readTextFile(path);
  ::CloseHandle(locker);
  ASSERT_FALSE(locked.ok());
  EXPECT_EQ(locked.error(), "读取失败: " + osErrorText(ERROR_SHARING_VIOLATION));
}

TEST(WindowsPaths, PathsLongerThanTheClassicLimitAreListedAndRead) {
  ScratchTree tree;
  // Three folders of 100 characters: the file's path is well past 260.
  std::string folder = tree.root();
  for (int level = 0; level < 3; ++level) {
    folder = joinPath(folder, std::string(100, static_cast<char>('a' + level)));
    ASSERT_TRUE(::CreateDirectoryW(systemPath(folder).c_str(), nullptr)) << folder;
  }
  const std::string file = joinPath(folder, "深.md");
  ASSERT_GT(file.size(), 300u);
  const HANDLE made =
      ::CreateFileW(systemPath(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  DWORD wrote = 0;
  ::WriteFile(made, "deep", 4, &wrote, nullptr);
  ::CloseHandle(made);

  EXPECT_TRUE(isRegularFile(file));
  const Outcome text = readTextFile(file);
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value()["content"], "deep");
  EXPECT_EQ(answerOf(listWorkspaceDir(folder)).at("children")[0].at("path"), file);
  EXPECT_EQ(answerOf(listMarkdownFiles(tree.root())), Json::array({file}));
  EXPECT_EQ(answerOf(findFirstMarkdown(tree.root())), file);
  // The paths keep the caller's text: no prefix leaks out.
  EXPECT_EQ(file.find("\\\\?\\"), std::string::npos);
  ::DeleteFileW(systemPath(file).c_str());
  for (int level = 0; level < 3; ++level) {
    ::RemoveDirectoryW(systemPath(folder).c_str());
    folder = folder.substr(0, folder.rfind('\\'));
  }
}

TEST(WindowsDirReader, OpensChildrenAndParentsAndTellsFoldersApart) {
  ScratchTree tree;
  tree.file("a/b/x.md");
  DirReader a = DirReader::open(tree.path("a"));
  ASSERT_TRUE(a.isOpen()) << osErrorText(a.openError());
  DirReader b = DirReader::openChild(a, "b");
  ASSERT_TRUE(b.isOpen()) << osErrorText(b.openError());
  ASSERT_EQ(b.next(), DirReader::Step::Entry);
  EXPECT_EQ(b.name(), "x.md");
  EXPECT_FALSE(b.entryIsFolder());
  EXPECT_EQ(b.next(), DirReader::Step::End);
  const DirReader up = DirReader::openParent(b);
  ASSERT_TRUE(up.isOpen()) << osErrorText(up.openError());
  EXPECT_NE(a.identity(), FolderIdentity{});
  EXPECT_EQ(up.identity(), a.identity());
  EXPECT_NE(b.identity(), a.identity());
  // A drive's root is its own parent.
  const DirReader root = DirReader::open("C:\\");
  EXPECT_EQ(DirReader::openParent(root).identity(), root.identity());
  // A file is no folder to read.
  const DirReader file = DirReader::open(tree.path("a/b/x.md"));
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.openError(), ERROR_DIRECTORY);
}

TEST(WindowsPaths, SystemErrorTextEndsWithTheCode) {
  const std::string text = osErrorText(ERROR_FILE_NOT_FOUND);
  EXPECT_GT(text.size(), std::string(" (os error 2)").size());
  EXPECT_EQ(text.substr(text.size() - 13), " (os error 2)");
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(WindowsPaths, AShareIsReachedThroughItsUncPath) {
  // Windows offers every drive as the administrative share \\localhost\C$. Wine has no
  // shares, so there this is known to differ and is skipped.
  const std::string share = "\\\\localhost\\C$\\";
  if (!isFolder(share)) GTEST_SKIP() << "known to differ under Wine: no \\\\localhost\\C$ share";
  EXPECT_TRUE(answerOf(listWorkspaceDir(share)).at("children").is_array());
}

}  // namespace
}  // namespace lorvane
