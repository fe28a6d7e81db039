/*
 * Checks three ways of looking for markdown below a folder, and the refusal they share with the
 * listing commands. probeWorkspaceSubdirs answers true, false or null for each accepted folder of
 * a given list, findFirstMarkdown searches level by level within depth and entry limits for one
 * path, and listMarkdownFiles walks the whole tree and skips no folder by name. Each test builds a
 * scratch tree, calls the command and compares paths in the very text form in which the root was
 * passed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/workspace/open_file_ceiling.h"
#include "core/workspace/scratch_tree.h"
#include "core/workspace/workspace_commands.h"
#include "core/workspace/workspace_test_support.h"

namespace lorvane {
namespace {

using testing_support::answerOf;
using testing_support::inJson;
using testing_support::kSep;
#ifndef _WIN32
using testing_support::OpenFileCeiling;
#endif
using testing_support::ScratchTree;

// Left out of the answer are the ignored "dist", the folder outside, the missing one and the file.
// The rest keep the order and spelling of the request, as "//a/" shows, and the root counts as
// lying within itself.
TEST(ProbeWorkspaceSubdirs, AnswersOnlyFoldersWithinTheParentInTheGivenOrder) {
  ScratchTree tree;
  ScratchTree outside;
  tree.file("top.md");
  tree.file("a/x.md");
  tree.folder("b");
  tree.file("dist/x.md");
  // More entries than a probe gets through, none of them markdown, so the answer is null for
  // undecided and not false.
  tree.files("big", 2001, "txt");
  outside.file("x.md");
  const std::string root = tree.root();
  const std::vector<std::string> subdirs{
      root + "/b",
      root + "/dist",
      outside.root(),
      root + "/missing",
      root + "//a/",
      root + "/a/x.md",
      root + "/big",
      root,
      root + "/a/../../" +
          testing_support::pathText(testing_support::fsPath(outside.root()).filename())};

  // Parsing and dumping the expected text puts both sides through the same serialiser. subdirs[8]
  // is the last entry above, so inserting another before it means changing this index.
  const Json expected =
      Json::parse(R"([{"path":")" + inJson(root) + R"(/b","hasMarkdown":false},)" + R"({"path":")" +
                  inJson(root) + R"(//a/","hasMarkdown":true},)" + R"({"path":")" + inJson(root) +
                  R"(/big","hasMarkdown":null},)" + R"({"path":")" + inJson(root) +
                  R"(","hasMarkdown":true},)" + R"({"path":")" + inJson(subdirs[8]) +
                  R"(","hasMarkdown":true}])");
  // The last one names a folder outside by text that lies within: the test judges text.
  EXPECT_EQ(answerOf(probeWorkspaceSubdirs(root, subdirs)).dump(), expected.dump());
  // An empty request gives an empty array, not null.
  EXPECT_EQ(answerOf(probeWorkspaceSubdirs(root, {})), Json::array());
}

struct FindCase {
  const char* description;
  std::function<void(const ScratchTree&)> build;
  const char* answer;  // relative to the root; nullptr for null
};

void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.description;
}

class FindFirstMarkdown : public testing::TestWithParam<FindCase> {};

// Expected answers are relative, since the scratch root is known only at run time; tree.path()
// makes them absolute for the comparison.
TEST_P(FindFirstMarkdown, SearchesBreadthFirstWithinItsLimits) {
  ScratchTree tree;
  GetParam().build(tree);
  const Json answer = answerOf(findFirstMarkdown(tree.root()));
  if (GetParam().answer == nullptr) {
    EXPECT_TRUE(answer.is_null()) << answer.dump();
  } else {
    EXPECT_EQ(answer, tree.path(GetParam().answer));
  }
}

// The trailing slash lets a file name follow directly: levels(2) + "x.md" is "d/d/x.md", whose
// file lies two folders below the root.
std::string levels(int count) {
  std::string path;
  for (int i = 0; i < count; ++i) path += "d/";
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindFirstMarkdown,
    testing::Values(FindCase{"top level before deeper",
                             [](const ScratchTree& tree) {
                               // By path text "a/a.md" would come first, so only a search that
                               // finishes the top level before going down answers "z.md".
                               tree.file("z.md");
                               tree.file("a/a.md");
                             },
                             "z.md"},
                    FindCase{"folded path order",
                             [](const ScratchTree& tree) {
                               // In byte order 'B' (0x42) comes before 'a' (0x61); the answer
                               // "a.md" needs the names folded.
                               tree.file("B.md");
                               tree.file("a.md");
                             },
                             "a.md"},
                    FindCase{"nearer level wins over earlier folder",
                             [](const ScratchTree& tree) {
                               // A depth-first walk in name order would enter "a" and answer with
                               // the file two levels down.
                               tree.file("a/deep/x.md");
                               tree.file("b/y.md");
                             },
                             "b/y.md"},
                    FindCase{"level 12 is read",
                             [](const ScratchTree& tree) { tree.file(levels(12) + "x.md"); },
                             "d/d/d/d/d/d/d/d/d/d/d/d/x.md"},
                    FindCase{"level 13 is not",
                             [](const ScratchTree& tree) { tree.file(levels(13) + "x.md"); },
                             nullptr},
                    FindCase{"ignored folders are not entered",
                             [](const ScratchTree& tree) { tree.file("target/x.md"); }, nullptr},
                    FindCase{"5000th entry is examined",
                             [](const ScratchTree& tree) {
                               // These 4998 files and "sub" make 4999 entries at the top, so x.md
                               // inside "sub" is exactly the 5000th.
                               tree.files("", 4998, "txt");
                               tree.file("sub/x.md");
                             },
                             "sub/x.md"},
                    FindCase{"5001st entry ends the search even after a candidate",
                             [](const ScratchTree& tree) {
                               // With x.md the root holds 5001 entries. Wherever x.md falls in the
                               // enumeration the answer must be null, so a candidate already found
                               // is dropped once the limit is passed.
                               tree.files("", 5000, "txt");
                               tree.file("x.md");
                             },
                             nullptr}),
    [](const testing::TestParamInfo<FindCase>& param) {
      std::string name = param.param.description;
      for (char& c : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // may hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// Byte order puts "B.md" before "a.md", unlike the folded order of findFirstMarkdown. node_modules
// is entered here, the broken link is listed on its name alone, and the root's trailing separator
// is not doubled.
TEST(ListMarkdownFiles, ListsEveryMarkdownFileInByteOrderIgnoringNoFolder) {
  LORVANE_SKIP_UNLESS_LINKS_ARE_FOLLOWED();
  ScratchTree tree;
  tree.file("a.md");
  tree.file("B.md");
  tree.file("notes.txt");
  tree.file("node_modules/pkg/README.markdown");
#ifndef _WIN32
  tree.file("sub/\xFF.md");
#endif
  tree.link("broken.md", "nowhere");
  const std::string root = tree.root() + kSep;
#ifdef _WIN32
  // Windows names are UTF-16: the one that is not valid UTF-8 on POSIX is not made here.
  EXPECT_EQ(answerOf(listMarkdownFiles(root)),
            Json::array({root + "B.md", root + "a.md", root + "broken.md",
                         root + "node_modules" + kSep + "pkg" + kSep + "README.markdown"}));
#else
  EXPECT_EQ(answerOf(listMarkdownFiles(root)),
            Json::array({root + "B.md", root + "a.md", root + "broken.md",
                         root + "node_modules/pkg/README.markdown", root + "sub/\uFFFD.md"}));
#endif
}

TEST(ListMarkdownFiles, EndsOnLinksBackIntoItsOwnWalkButFollowsOtherLinks) {
  LORVANE_SKIP_UNLESS_LINKS_ARE_FOLLOWED();
  ScratchTree tree;
  tree.file("docs/x.md");
  // This link leads to the root and "self" to docs, both already on the walk's path, so neither
  // may add a second x.md.
  tree.link("docs/loop", "..");
  tree.link("docs/self", ".");
  tree.link("again", "docs");
  const std::string root = tree.root();
  // "again" is a second way into docs, not a cycle; its own links lead back to its walk path.
  EXPECT_EQ(answerOf(listMarkdownFiles(root)),
            Json::array({tree.path("again/x.md"), tree.path("docs/x.md")}));
}

#ifndef _WIN32
// POSIX only: a Windows path ends at 32,767 UTF-16 units, well short of this chain, and there
// is no open-file ceiling to lower.
TEST(ListMarkdownFiles, FinishesAChainDeeperThanTheOpenFileLimitAndThePathLength) {
  ScratchTree tree;
  ScratchTree outside;
  outside.file("linked/x.md");
  const std::string name(40, 'n');
  const std::string bottom = tree.chain("top", 1400, name);
  std::string middle = tree.path("top");
  // 700 steps of 41 characters put this folder 28,700 characters below "top", far more than Linux
  // accepts in a single path argument, hence makeDeep for what is created down here.
  for (int i = 0; i < 700; ++i) middle += "/" + name;
  tree.makeDeep(bottom + "/bottom.md");
  tree.makeDeep(middle + "/middle.md");
  // Back up from a folder reached through a link, the walk must find the chain again.
  tree.makeDeep(middle + "/linked", ScratchTree::Made::Link, outside.path("linked"));
  Outcome files = Outcome::success(nullptr);
  {
    // Four spare descriptors cannot keep a folder open for each level, so the walk has to close
    // folders on the way down and find them again on the way up. The scope ends before the
    // comparison so that only the walk runs under the ceiling.
    OpenFileCeiling ceiling(4);
    files = listMarkdownFiles(tree.root());
  }
  // The order follows from the first letter after middle's path: "linked", then "middle.md", then
  // the next "nnn" folder on the way to the bottom.
  EXPECT_EQ(answerOf(files),
            Json::array({middle + "/linked/x.md", middle + "/middle.md", bottom + "/bottom.md"}));
}
#endif  // _WIN32

TEST(WorkspaceCommands, RefuseWhatIsNotAFolderQuotingTheTextAsSent) {
  ScratchTree tree;
  const std::string file = tree.file("x.md");
  using Command = std::function<Outcome(const std::string&)>;
  // The probe also needs a list of sub-folders. It gets the bad path itself, and must refuse the
  // parent before answering about the list.
  const std::vector<Command> commands{
      scanWorkspaceRoot, listWorkspaceDir,
      [](const std::string& p) { return probeWorkspaceSubdirs(p, {p}); }, findFirstMarkdown,
      listMarkdownFiles};
  // The last path has a NUL after a valid root. The explicit length 5 keeps it in the string,
  // while a C-style call would stop there and see a real folder, so the check has to cover the
  // whole text.
  for (const std::string& path :
       {tree.path("missing"), file, std::string(), std::string("rel\\no/such//dir/"),
        tree.root() + std::string("\0tail", 5)}) {
    for (const Command& command : commands) {
      const Outcome outcome = command(path);
      EXPECT_FALSE(outcome.ok());
      // The comparison covers the full string, so mixed separators, a trailing slash and even the
      // NUL must come back unaltered.
      EXPECT_EQ(outcome.error(), "不是有效目录: " + path);
    }
  }
}

}  // namespace
}  // namespace lorvane
