/*
 * Builds real folder trees on disk and checks what scanWorkspaceRoot and listWorkspaceDir answer
 * about them: which entries appear, in what order, with which keys, and where the limits on
 * entries, probed sub-folders and depth take effect. Each test fills its own ScratchTree before
 * calling the commands. The parameterised suites pair a tree, or its size, with the outcome
 * expected of it. Where a result depends on the order in which the file system hands out entries,
 * the test reads that order from enumerationOrder on the same tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/workspace/scratch_tree.h"
#include "core/workspace/workspace_commands.h"
#include "core/workspace/workspace_test_support.h"

namespace lorvane {
namespace {

using testing_support::answerOf;
using testing_support::enumerationOrder;
using testing_support::inJson;
using testing_support::kSep;
using testing_support::namesOf;
using testing_support::ScratchTree;

// The comparison is of dumped text, so key order and any extra key count. notes.txt, the empty
// folder and node_modules must leave no trace, while .hidden is listed because a leading dot alone
// does not make a folder ignored. The root node has no "truncated" key when nothing was cut, but
// the listing says false.
TEST(WorkspaceListing, RootNodeAndListingCarryExactlyTheirKeys) {
  ScratchTree tree;
  tree.file("guide.md");
  tree.file("notes.txt");
  tree.file("docs/intro.md");
  tree.folder("empty");
  tree.file("node_modules/pkg/readme.md");
  tree.file(".hidden/x.md");
  // A trailing separator stays in the root's path and is not doubled in its children's.
  const std::string root = tree.root() + kSep;
  // Taken from the path without the trailing separator, because filename() of a path that ends in
  // one is empty.
  const std::string name =
      testing_support::pathText(testing_support::fsPath(tree.root()).filename());
  // Both commands must give this same array. Folders carry "expandable" and files
  // "childrenLoaded", never both.
  const std::string children =
      R"([{"kind":"dir","name":".hidden","path":")" + inJson(root) +
      R"(.hidden","expandable":true},)" + R"({"kind":"dir","name":"docs","path":")" + inJson(root) +
      R"(docs","expandable":true},)" + R"({"kind":"file","name":"guide.md","path":")" +
      inJson(root) + R"(guide.md","childrenLoaded":true}])";

  EXPECT_EQ(answerOf(scanWorkspaceRoot(root)).dump(),
            R"({"kind":"dir","name":")" + name + R"(","path":")" + inJson(root) +
                R"(","children":)" + children + R"(,"childrenLoaded":true,"expandable":true})");
  EXPECT_EQ(answerOf(listWorkspaceDir(root)).dump(),
            R"({"children":)" + children + R"(,"truncated":false})");
}

TEST(WorkspaceListing, RootNameIsTheLastNamedComponentOrTheWholeText) {
  ScratchTree tree;
  // The inner folder has to exist, since "top/inner/.." must resolve to a real folder for the scan
  // to accept it. Its last component is not a name, so the whole text becomes the name, whereas
  // "top//" and "top/." both fall back to "top".
  tree.folder("top/inner");
  struct Case {
    std::string root;
    std::string name;
  };
  const std::string top = tree.path("top");
  for (const Case& c : {Case{top, "top"}, Case{top + "//", "top"}, Case{top + "/.", "top"},
                        Case{top + "/inner/..", top + "/inner/.."}}) {
    EXPECT_EQ(answerOf(scanWorkspaceRoot(c.root)).at("name"), c.name) << c.root;
  }
}

TEST(WorkspaceListing, SortsFoldersThenFilesByFoldedNameKeepingEnumerationOrderOfTies) {
  ScratchTree tree;
#ifdef _WIN32
  // Windows names are case-insensitive: "A.md" and "a.MD" are one file, so no two names fold
  // to one key and the tie cannot be made.
  for (const char* name : {"b.md", "A.md", "_x.md"}) tree.file(name);
  tree.file("zeta/x.md");
  tree.file("Alpha/x.md");
  EXPECT_EQ(namesOf(answerOf(scanWorkspaceRoot(tree.root())).at("children")),
            (std::vector<std::string>{"Alpha", "zeta", "_x.md", "A.md", "b.md"}));
#else
  // "_x.md" shows which way names are folded: '_' is 0x5F, before 'a' (0x61) but after 'A' (0x41),
  // so it comes first only if names are compared in lower case.
  for (const char* name : {"b.md", "A.md", "a.MD", "_x.md"}) tree.file(name);
  tree.file("zeta/x.md");
  tree.file("Alpha/x.md");
  std::vector<std::string> ties;
  for (const std::string& name : enumerationOrder(tree.root())) {
    if (name == "A.md" || name == "a.MD") ties.push_back(name);
  }
  // Guards the indexing below, and fails early on a file system that takes "A.md" and "a.MD" for
  // one file.
  ASSERT_EQ(ties.size(), 2u);

  const Json node = answerOf(scanWorkspaceRoot(tree.root()));
  EXPECT_EQ(namesOf(node.at("children")),
            (std::vector<std::string>{"Alpha", "zeta", "_x.md", ties[0], ties[1], "b.md"}));
#endif
}

// The number of markdown files put straight into the root, and whether the answer must admit to
// leaving some out.
struct TruncationCase {
  int entries;
  bool truncated;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it, a failure would show the parameter as raw bytes.
void PrintTo(const TruncationCase& c, std::ostream* os) {
  *os << c.entries << " entries";
}

class WorkspaceListingTruncation : public testing::TestWithParam<TruncationCase> {};

TEST_P(WorkspaceListingTruncation, ExaminesAtMost2000Entries) {
  ScratchTree tree;
  tree.files("", GetParam().entries, "md");
  const Json node = answerOf(scanWorkspaceRoot(tree.root()));
  EXPECT_EQ(node.at("children").size(), 2000u);
  // The root node has the key only when entries were cut, hence contains() before at(). The
  // listing has it in both cases and can be read directly.
  EXPECT_EQ(node.contains("truncated"), GetParam().truncated);
  if (GetParam().truncated) {
    EXPECT_EQ(node.at("truncated"), true);
  }
  EXPECT_EQ(answerOf(listWorkspaceDir(tree.root())).at("truncated"), GetParam().truncated);
}

// 2000 files fill the limit exactly and nothing is cut; 2001 is the smallest count that goes over
// it.
INSTANTIATE_TEST_SUITE_P(AtTheLimit, WorkspaceListingTruncation,
                         testing::Values(TruncationCase{2000, false}, TruncationCase{2001, true}));

// Of 40 sub-folders, the first 32 in enumeration order are probed and the other 8 come back
// unprobed. The probed ones are shown sorted, but the pending paths keep their enumeration order.
TEST(WorkspaceListing, ProbesThe32FirstSubfoldersAndHandsBackTheRest) {
  ScratchTree tree;
  for (int i = 0; i < 40; ++i) tree.file("sub" + std::to_string(i) + "/x.md");
  const std::vector<std::string> order = enumerationOrder(tree.root());
  std::vector<std::string> probed(order.begin(), order.begin() + 32);
  // Plain byte order equals the listing's folded order here, since the names hold only lower-case
  // letters and digits: "sub10" comes before "sub2" in both.
  std::sort(probed.begin(), probed.end());
  std::vector<std::string> pending;
  for (auto it = order.begin() + 32; it != order.end(); ++it) pending.push_back(tree.path(*it));

  const Json node = answerOf(scanWorkspaceRoot(tree.root()));
  EXPECT_EQ(namesOf(node.at("children")), probed);
  EXPECT_EQ(node.at("pendingDirPaths").get<std::vector<std::string>>(), pending);
  EXPECT_EQ(answerOf(listWorkspaceDir(tree.root())).at("pendingDirPaths"),
            node.at("pendingDirPaths"));
}

// What a listing makes of one sub-folder "s", by what the probe of it finds.
enum class Verdict { FolderNode, Pending, Absent };

// The description does more than label a case: the word "link" in it makes the test skip where
// links are not followed, and it is turned into the test's name, so it must stay unique once
// punctuation becomes underscores.
struct ProbeCase {
  const char* description;
  std::function<void(const ScratchTree&)> build;
  Verdict verdict;
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
  *os << c.description;
}

// "s" itself is not counted: nestedFolders(2) is "s/d/d".
std::string nestedFolders(int levels) {
  std::string path = "s";
  for (int i = 0; i < levels; ++i) path += "/d";
  return path;
}

class WorkspaceListingProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(WorkspaceListingProbe, DecidesWhetherTheSubfolderIsShown) {
  if (std::string_view(GetParam().description).find("link") != std::string_view::npos) {
    LORVANE_SKIP_UNLESS_LINKS_ARE_FOLLOWED();
  }
  ScratchTree tree;
  GetParam().build(tree);
  const Json node = answerOf(scanWorkspaceRoot(tree.root()));
  // "s" must be the only child, so a case whose tree needs other folders has to put them where the
  // listing ignores them.
  const bool shown =
      node.at("children").size() == 1 && node.at("children")[0].at("path") == tree.path("s");
  const bool pending = node.contains("pendingDirPaths") &&
                       node.at("pendingDirPaths") == Json::array({tree.path("s")});
  // Both flags are checked for each verdict, so a folder that is shown and also handed back as
  // pending fails.
  EXPECT_EQ(shown, GetParam().verdict == Verdict::FolderNode) << node.dump();
  EXPECT_EQ(pending, GetParam().verdict == Verdict::Pending) << node.dump();
  if (GetParam().verdict == Verdict::Absent) {
    EXPECT_TRUE(node.at("children").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkspaceListingProbe,
    testing::Values(
        ProbeCase{"markdown 40 levels down",
                  [](const ScratchTree& tree) { tree.file(nestedFolders(40) + "/x.md"); },
                  Verdict::FolderNode},
        ProbeCase{"markdown 41 levels down",
                  [](const ScratchTree& tree) { tree.file(nestedFolders(41) + "/x.md"); },
                  Verdict::Absent},
        ProbeCase{"markdown within the 2000-entry budget",
                  [](const ScratchTree& tree) {
                    // With x.md this makes exactly 2000 entries, so the markdown is found even if
                    // it is enumerated last.
                    tree.files("s", 1999, "txt");
                    tree.file("s/x.md");
                  },
                  Verdict::FolderNode},
        ProbeCase{"budget spent before the markdown",
                  [](const ScratchTree& tree) {
                    // The markdown lies one level down because, directly in "s", it could be
                    // enumerated before the budget ran out, and the verdict would depend on the
                    // file system.
                    tree.files("s", 2000, "txt");
                    tree.file("s/deeper/x.md");
                  },
                  Verdict::Pending},
        ProbeCase{"budget shared across levels",
                  [](const ScratchTree& tree) {
                    // No level alone holds 2000 entries; together they do.
                    tree.files("s/a", 1500, "txt");
                    // "s" holds 1 entry and "s/a" 1501, which leaves 498 of the 2000 for the 601
                    // entries here, so the budget ends before "deepest" is read.
                    tree.files("s/a/deeper", 600, "txt");
                    tree.file("s/a/deeper/deepest/x.md");
                  },
                  Verdict::Pending},
        ProbeCase{"markdown only in an ignored folder",
                  [](const ScratchTree& tree) { tree.file("s/Node_Modules/x.md"); },
                  Verdict::Absent},
        ProbeCase{"empty", [](const ScratchTree& tree) { tree.folder("s"); }, Verdict::Absent},
        ProbeCase{"link to a folder holding markdown",
                  [](const ScratchTree& tree) {
                    // The target sits in an ignored folder so that only the link is listed.
                    tree.file(".git/docs/x.md");
                    tree.link("s", ".git/docs");
                  },
                  Verdict::FolderNode}),
    [](const testing::TestParamInfo<ProbeCase>& param) {
      // GoogleTest allows only letters, digits and underscores in these names, so "2000-entry"
      // becomes "2000_entry".
      std::string name = param.param.description;
      std::replace_if(
          name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
      return name;
    });

TEST(WorkspaceListing, JudgesLinksByTheirTargetAndBrokenLinksByName) {
  LORVANE_SKIP_UNLESS_LINKS_ARE_FOLLOWED();
  ScratchTree tree;
  // Both working links lead to this folder, which gives their probes a markdown file to find. The
  // folder itself is ignored by name, yet "shortcut" is shown, so a link is not ignored for its
  // target's name.
  tree.file(".git/inside.md");
  tree.link("broken.md", "nowhere.md");
  // With no target to judge by and no markdown ending, this link is left out, while "broken.md"
  // passes as a file. "folder.md" has the ending but leads to a folder, so it is listed as one.
  tree.link("broken-folder", "nowhere");
  tree.link("shortcut", ".git");
  tree.link("folder.md", ".git");
  const Json node = answerOf(scanWorkspaceRoot(tree.root()));
  EXPECT_EQ(node.at("children").dump(),
            R"([{"kind":"dir","name":"folder.md","path":")" + inJson(tree.path("folder.md")) +
                R"(","expandable":true},{"kind":"dir","name":"shortcut","path":")" +
                inJson(tree.path("shortcut")) +
                R"(","expandable":true},{"kind":"file","name":"broken.md","path":")" +
                inJson(tree.path("broken.md")) + R"(","childrenLoaded":true}])");
}

#ifndef _WIN32
// POSIX only: a name there is any bytes; Windows names are UTF-16, whose one flaw, an unpaired
// surrogate, cannot be made through the narrow test helpers.
TEST(WorkspaceListing, NamesThatAreNotUtf8BecomeReplacementCharactersButAreStillProbed) {
  ScratchTree tree;
  // The literal is split because 'b', 'a' and 'd' are hexadecimal digits and would otherwise be
  // read as part of the \xFF escape.
  tree.file(
      "\xFF"
      "bad.md");
  // Only a probe through the real bytes can find this file.
  tree.file("caf\xE9/x.md");
  const Json node = answerOf(scanWorkspaceRoot(tree.root()));
  EXPECT_EQ(namesOf(node.at("children")), (std::vector<std::string>{"caf\uFFFD",
                                                                    "\uFFFD"
                                                                    "bad.md"}));
  // The path carries the replacement character too, so this text no longer spells the folder's
  // real name on disk.
  EXPECT_EQ(node.at("children")[0].at("path"), tree.path("caf\uFFFD"));
  // By default dump() throws on a string that is not valid UTF-8, so one raw byte left in a name
  // or path would fail here.
  EXPECT_NO_THROW(node.dump());
}
#endif  // _WIN32

}  // namespace
}  // namespace lorvane
