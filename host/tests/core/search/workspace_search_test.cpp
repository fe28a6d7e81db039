/*
 * Runs whole searches over scratch folders and checks the events they send. A search works on its
 * own threads, so a test starts it, waits for the event marked done and then gathers the hits from
 * all events received. The emitter is declared before the searches object, so it is destroyed
 * later and outlives the threads that write to it. Two tests go other ways: one calls the folder
 * walk directly, the other goes through the command router.
 */
#include "core/search/workspace_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "core/command/command_router.h"
#include "core/search/search_walk.h"
#include "core/watch/recorders.h"
#include "core/workspace/open_file_ceiling.h"
#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

using testing_support::OpenFileCeiling;
using testing_support::RecordingEmitter;
using testing_support::ScratchTree;
using Events = std::vector<RecordingEmitter::Event>;

// Serves as the condition for waitUntil. An event without the field counts as not done.
bool hasDone(const Events& events) {
  for (const auto& event : events) {
    if (event.payload.value("done", false)) return true;
  }
  return false;
}

Events searchUntilDone(WorkspaceSearches& searches, RecordingEmitter& events,
                       std::vector<std::string> roots, SearchQuery query) {
  // Start answers a message only when it refuses the query. An empty answer means that the search
  // is under way.
  const std::optional<std::string> message = searches.start({std::move(roots), query, "s1"});
  EXPECT_FALSE(message) << *message;
  return events.waitUntil(hasDone, std::chrono::seconds(30));
}

// line:column for every hit, by file name.
std::map<std::string, std::vector<std::string>> hitsByFile(const Events& events,
                                                           const std::string& root) {
  std::map<std::string, std::vector<std::string>> found;
  for (const auto& event : events) {
    for (const Json& group : event.payload["hits"]) {
      // The root and the slash after it are cut off, which leaves a name relative to the root.
      // This holds only for paths under that root.
      auto& lines = found[group["path"].get<std::string>().substr(root.size() + 1)];
      for (const Json& match : group["matches"]) {
        lines.push_back(std::to_string(match["line"].get<int>()) + ":" +
                        std::to_string(match["column"].get<int>()));
      }
    }
  }
  return found;
}

// The result refers into the events passed in, so they must outlive it. The static empty value
// gives the reference something to point to when no done event came.
const Json& donePayload(const Events& events) {
  static const Json none;
  for (const auto& event : events) {
    if (event.payload.value("done", false)) return event.payload;
  }
  return none;
}

SearchQuery word(const char* text) {
  return {text, LetterCase::kIgnored, WordRule::kAnywhere, QueryKind::kLiteral};
}

// Writes the byte order mark and then two bytes for each unit, in either order. 编 is U+7F16: 16 7F
// in little-endian, 7F 16 when bigEndian is set.
std::string utf16le(const std::u16string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST(WorkspaceSearch, FindsDecodedTextInEveryEncodingADocumentOpensIn) {
  ScratchTree tree;
  // 编码 in GBK is B1 E0 C2 EB; its second bytes alone would read as ASCII in none of these.
  tree.file("gbk.md", "GBK\n\xB1\xE0\xC2\xEB test\n");
  tree.file("utf8.md", "x\n编码 here\n");
  tree.file("bom.md", "\xEF\xBB\xBF编码\n");
  tree.file("le.md", utf16le(u"a\n  编码\n", false));
  tree.file("be.md", utf16le(u"编码\n", true));
  // The text is in this file too, but it is not Markdown, so it appears neither in the hits nor in
  // the count of five files.
  tree.file("notes.txt", "编码");
  RecordingEmitter events;
  WorkspaceSearches searches(events);
  const Events got = searchUntilDone(searches, events, {tree.root()}, word("编码"));
  // In bom.md the mark stays the first character, as when the file is opened.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"be.md", {"1:0"}}, {"bom.md", {"1:1"}},  {"gbk.md", {"2:0"}},
      {"le.md", {"2:2"}}, {"utf8.md", {"2:0"}},
  };
  EXPECT_EQ(hitsByFile(got, tree.root()), expected);
  EXPECT_EQ(donePayload(got)["filesSearched"], 5);
  EXPECT_EQ(donePayload(got)["unreadable"], 0);
}

TEST(WorkspaceSearch, KeepsToMarkdownFilesOutsideIgnoredFoldersAndFollowsNoLinks) {
  ScratchTree tree;
  // The links below point into this second tree. Following one would add a hit and raise the count
  // of files searched.
  ScratchTree outside;
  outside.file("far.md", "needle");
  tree.file("a.md", "needle");
  tree.file("deep/er/b.MARKDOWN", "needle");
  tree.file("node_modules/c.md", "needle");
  tree.file(".git/d.md", "needle");
  // This extension is close to a Markdown one but is not accepted, while .MARKDOWN in capitals
  // above is.
  tree.file("e.mdx", "needle");
  ASSERT_EQ(::symlink(outside.root().c_str(), tree.path("linked").c_str()), 0);
  ASSERT_EQ(::symlink(outside.path("far.md").c_str(), tree.path("link.md").c_str()), 0);
  // The same folder named twice, and once inside another root, is searched once.
  RecordingEmitter events;
  WorkspaceSearches searches(events);
  const Events got = searchUntilDone(searches, events,
                                     {tree.root(), tree.root(), tree.path("deep")}, word("needle"));
  const std::map<std::string, std::vector<std::string>> expected = {
      {"a.md", {"1:0"}}, {"deep/er/b.MARKDOWN", {"1:0"}}};
  EXPECT_EQ(hitsByFile(got, tree.root()), expected);
  EXPECT_EQ(donePayload(got)["filesSearched"], 2);
}

// The walk itself, on the caller's thread: with the descriptors used up, a search's threads
// could not be started either (and the sanitizers cannot check objects without a descriptor).
TEST(WorkspaceSearch, CountsWhatCannotBeOpenedAndGoesOn) {
  ScratchTree tree;
  tree.file("a.md", "needle");
  tree.file("b.md", "needle");
  tree.file("sub/c.md", "needle");
  tree.file("readable/d.md", "needle");
  const std::atomic<bool> stop{false};
  size_t handedOn = 0;
  SearchWalkReport report;
  {
    // Room for the root folder only: its files and sub-folders cannot be opened.
    OpenFileCeiling ceiling(1);
    report = walkMarkdownFiles({tree.root(), tree.path("missing")}, {2000, 40}, 16, stop,
                               [&](FolderFiles files) {
                                 handedOn += files.size();
                                 return true;
                               });
  }
  // No file is handed on, not even those in sub-folders, because a folder that cannot be opened is
  // never listed. It counts once, however many files it holds.
  EXPECT_EQ(handedOn, 0u);
  // Two files, two sub-folders and one missing root.
  EXPECT_EQ(report.unreadable, 5u);
  EXPECT_FALSE(report.limitReached);
}

TEST(WorkspaceSearch, StopsAtAThousandHitsInAFileAndTwentyThousandInAll) {
  ScratchTree tree;
  std::string many;
  for (int i = 0; i < 1200; ++i) many += "hit\n";
  // At 1000 hits a file, 25 files could give 25,000, so the total limit is reached before the
  // files run out.
  for (int i = 0; i < 25; ++i) tree.file("f" + std::to_string(100 + i) + ".md", many);
  tree.file("few.md", "hit hit");
  RecordingEmitter events;
  WorkspaceSearches searches(events);
  const Events got = searchUntilDone(searches, events, {tree.root()}, word("hit"));
  size_t total = 0;
  size_t cappedFiles = 0;
  for (const auto& event : got) {
    for (const Json& group : event.payload["hits"]) {
      EXPECT_LE(group["matches"].size(), 1000u);
      total += group["matches"].size();
      cappedFiles += group["capped"].get<bool>() ? 1 : 0;
    }
  }
  EXPECT_EQ(total, 20000u);
  // The total takes about 20 full files, but the last may be cut short: 19 full files and the two
  // hits of few.md leave 998 for one more.
  EXPECT_GE(cappedFiles, 19u);
  EXPECT_EQ(donePayload(got)["hitLimitReached"], true);
}

TEST(WorkspaceSearch, SendsHitsInBatchesAndEndsWithOneDoneEvent) {
  ScratchTree tree;
  for (int i = 0; i < 300; ++i) tree.file("d" + std::to_string(i) + "/n.md", "a needle\n");
  RecordingEmitter events;
  WorkspaceSearches searches(events);
  const Events got = searchUntilDone(searches, events, {tree.root()}, word("needle"));
  size_t hits = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, kSearchResultsEvent);
    EXPECT_EQ(got[i].payload["searchId"], "s1");
    // The flag must be set on the last event and on no other, which also rules out events after
    // it.
    EXPECT_EQ(got[i].payload["done"], i + 1 == got.size());
    // This counts groups, one for each file with hits. Every file here has one, so the sum must
    // come to 300.
    hits += got[i].payload["hits"].size();
  }
  EXPECT_EQ(hits, 300u);
  EXPECT_EQ(donePayload(got)["filesSearched"], 300);
}

TEST(WorkspaceSearch, ACancelSendsTheDoneEventAndNothingAfterIt) {
  ScratchTree tree;
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "some text with a needle in it\n";
  for (int i = 0; i < 400; ++i)
    tree.file("d" + std::to_string(i % 20) + "/" + std::to_string(i) + ".md", text);
  RecordingEmitter events;
  Events got;
  {
    // One reader, so the search is still under way when the first hits arrive.
    SearchLimits limits = defaultSearchLimits();
    limits.threads = 1;
    // 400 files of 2000 hits are 800,000, below this limit even without the one for each file.
    // Only the cancel can end the search early.
    limits.hitsInAll = 1000000;
    WorkspaceSearches searches(events, limits);
    ASSERT_FALSE(searches.start({{tree.root()}, word("needle"), "s1"}));
    // Waiting for a first event makes sure that the cancel meets a running search, and not one
    // still to begin.
    events.waitUntil([](const Events& e) { return !e.empty(); }, std::chrono::seconds(30));
    searches.cancel("s1");
    got = events.waitUntil(hasDone, std::chrono::seconds(30));
    // Leaving the scope waits for every thread of the search: anything it still sent would be
    // recorded by now.
  }
  // A count of 0 is met already, so this takes what has been recorded without waiting.
  const Events all = events.waitForCount(0, std::chrono::milliseconds(0));
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back().payload["done"], true);
  EXPECT_EQ(all.back().payload["cancelled"], true);
  EXPECT_TRUE(all.back().payload["hits"].empty());
  // Fewer files than there are shows that the search stopped early and did not merely report
  // itself as cancelled.
  EXPECT_LT(all.back().payload["filesSearched"].get<size_t>(), 400u);
  size_t doneEvents = 0;
  for (const auto& event : all) doneEvents += event.payload["done"].get<bool>() ? 1 : 0;
  EXPECT_EQ(doneEvents, 1u);
}

TEST(WorkspaceSearch, ANewSearchCancelsTheOneBefore) {
  ScratchTree tree;
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "needle\n";
  for (int i = 0; i < 200; ++i) tree.file(std::to_string(i) + ".md", text);
  RecordingEmitter events;
  SearchLimits limits = defaultSearchLimits();
  limits.threads = 1;
  WorkspaceSearches searches(events, limits);
  ASSERT_FALSE(searches.start({{tree.root()}, word("needle"), "old"}));
  // The first search is still busy with 200 large files on one thread. The second looks for a word
  // that is nowhere, so it sends no hits and has to read every file.
  ASSERT_FALSE(searches.start({{tree.root()}, word("zzz-absent"), "new"}));
  const Events got = events.waitUntil(
      [](const Events& e) {
        size_t done = 0;
        for (const auto& event : e) done += event.payload["done"].get<bool>() ? 1 : 0;
        // Each search owes its own done event, the cancelled one too. They are told apart by id
        // below, so their order does not matter.
        return done == 2;
      },
      std::chrono::seconds(30));
  std::map<std::string, Json> doneById;
  for (const auto& event : got) {
    if (event.payload["done"] == true) doneById[event.payload["searchId"]] = event.payload;
  }
  EXPECT_EQ(doneById["old"]["cancelled"], true);
  EXPECT_EQ(doneById["new"]["cancelled"], false);
  EXPECT_EQ(doneById["new"]["filesSearched"], 200);
}

TEST(WorkspaceSearchCommand, AnswersAtOnceAndRejectsABadPatternWithItsMessage) {
  LaunchFileState launch;
  WorkspaceWatchState workspaceWatch;
  DocumentWatchState documentWatch;
  struct NoOpener : Opener {
    Result<void> openPath(const std::string&) override { return Result<void>::success(); }
    Result<void> openUrl(const std::string&) override { return Result<void>::success(); }
  } opener;
  // A search brings its own threads. A job handed to this pool would fail the test.
  struct NoPool : BlockingPool {
    void submit(std::function<void()>) override { ADD_FAILURE() << "the search is no pool job"; }
  } pool;
  RecordingEmitter events;
  WorkspaceSearches searches(events);
  OpenedDocuments opened;
  // All that the router is given is declared before it and so outlives it.
  CommandRouter router{
      {launch, workspaceWatch, documentWatch, opener, events, pool, opened, &searches}};
  ScratchTree tree;
  tree.file("a.md", "x");
  // The answer has to arrive before dispatch returns, because the callback writes to a local of
  // this lambda. A missing answer fails the test and is replaced by a failure, so the caller still
  // has something to read.
  const auto call = [&](const char* name, Json args) {
    std::optional<Outcome> answer;
    router.dispatch(name, args, [&](Outcome o) { answer = std::move(o); });
    EXPECT_TRUE(answer) << name << " answered later";
    return answer.value_or(Outcome::failure("no answer"));
  };
  const Json bad{{"roots", {tree.root()}}, {"query", "(a"}, {"caseSensitive", false},
                 {"wholeWord", false},     {"regex", true}, {"searchId", "1"}};
  EXPECT_EQ(call("search_workspace", bad).error(), "正则表达式无效: missing ): (a");
  // The pattern in this copy is still invalid, yet the message is about the type: arguments are
  // checked before the query is compiled.
  Json wrongType = bad;
  wrongType["regex"] = "yes";
  EXPECT_EQ(call("search_workspace", wrongType).error(),
            "命令 search_workspace 的参数 regex 类型错误，应为布尔值");
  Json good = bad;
  good["query"] = "x";
  good["regex"] = false;
  const Outcome started = call("search_workspace", good);
  ASSERT_TRUE(started.ok()) << started.error();
  // The command answers null once the search has started. The hits come only through events.
  EXPECT_TRUE(started.value().is_null());
  EXPECT_TRUE(hasDone(events.waitUntil(hasDone, std::chrono::seconds(30))));
  // Cancelling succeeds for a search that has ended and for an id never used, so a caller need not
  // know whether the search is still running.
  EXPECT_TRUE(call("cancel_workspace_search", {{"searchId", "1"}}).ok());
  EXPECT_TRUE(call("cancel_workspace_search", {{"searchId", "unknown"}}).ok());
}

}  // namespace
}  // namespace lorvane
