/*
 * Drives a CommandRouter by command name and JSON arguments and checks what it answers, down to
 * the exact text of a failure. The fixture's pool only stores jobs, so a command that works in the
 * background stays unanswered until a test runs them. Most tests use one helper that dispatches,
 * runs the stored jobs and returns the single answer; tests about timing, threads or a failing
 * pool call dispatch themselves. The launch file, watch states, opener and set of opened documents
 * belong to the fixture, so a test can prepare them before a call and inspect them after it.
 */
#include "core/command/command_router.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

// Notes a path before answering, so an open that is made to fail still appears in the list. URLs
// are answered but not noted.
struct RecordingOpener : Opener {
  std::vector<std::string> opened;
  // Empty means success. Once set, it fails both kinds of open until it is cleared.
  std::optional<std::string> failWith;
  Result<void> answer() const {
    return failWith ? Result<void>::failure(*failWith) : Result<void>::success();
  }
  Result<void> openPath(const std::string& path) override {
    opened.push_back(path);
    return answer();
  }
  Result<void> openUrl(const std::string&) override { return answer(); }
};

// Drops what it is given: the router needs an emitter, but no test here looks at events.
struct RecordingEmitter : EventEmitter {
  void emit(std::string_view, Json) override {}
};

// Runs each job when asked, so a test can see that a task command answers only later.
struct DeferredPool : BlockingPool {
  std::vector<std::function<void()>> jobs;
  void submit(std::function<void()> job) override { jobs.push_back(std::move(job)); }
  // The list is walked in place, so a job run here must not submit to this pool: push_back could
  // move the vector under the loop. Clearing afterwards keeps a second call from running a job
  // twice.
  void runAll() {
    for (auto& job : jobs) job();
    jobs.clear();
  }
};

class CommandRouterTest : public testing::Test {
 protected:
  // The callback writes to locals of this function, so the answer has to arrive before it returns,
  // either inside dispatch or from a stored job. A sync_workspace_watch with good arguments
  // answers on another thread and must be dispatched directly instead.
  std::optional<Outcome> call(std::string_view name, const Json& args) {
    std::optional<Outcome> answer;
    int answers = 0;
    router.dispatch(name, args, [&](Outcome o) {
      ++answers;
      answer = std::move(o);
    });
    // Does nothing for a command that answered inside dispatch, since no job was stored.
    pool.runAll();
    // Catches a lost answer (0) as well as a repeated one (2), which the optional alone would hide
    // by keeping the last.
    EXPECT_EQ(answers, 1) << name;
    return answer;
  }

  LaunchFileState launch;
  WorkspaceWatchState workspaceWatch;
  DocumentWatchState documentWatch;
  RecordingOpener opener;
  RecordingEmitter events;
  DeferredPool pool;
  OpenedDocuments opened;
  // Declared after everything it is given, so it is built last and destroyed first.
  CommandRouter router{{launch, workspaceWatch, documentWatch, opener, events, pool, opened}};
};

// One call that must fail, with the whole error text expected, compared as is.
struct Rejection {
  const char* name;
  Json args;
  const char* message;
};

// Names and argument keys must match exactly: a capital letter or a trailing space makes a name
// unknown, and "Path" does not count as path. Null arguments read as no arguments, so the
// complaint is about the missing parameter and not about the type.
TEST_F(CommandRouterTest, RejectsUnknownNamesAndBadArgumentsBeforeAnyBodyRuns) {
  const std::vector<Rejection> cases = {
      {"Read_Text_File", Json::object({{"path", "a"}}), "未知命令: Read_Text_File"},
      {"read_text_file ", Json::object({{"path", "a"}}), "未知命令: read_text_file "},
      {"no_such_command", Json::object(), "未知命令: no_such_command"},
      {"read_text_file", Json::object({{"Path", "a"}}), "命令 read_text_file 缺少参数 path"},
      {"read_text_file", Json::object({{"path", 3}}),
       "命令 read_text_file 的参数 path 类型错误，应为字符串"},
      {"read_text_file", Json(nullptr), "命令 read_text_file 缺少参数 path"},
      {"probe_workspace_subdirs", Json::object({{"parent", "/"}, {"subdirs", Json::array({1})}}),
       "命令 probe_workspace_subdirs 的参数 subdirs 类型错误，应为字符串数组"},
      {"probe_workspace_subdirs", Json::object({{"parent", "/"}, {"subdirs", "x"}}),
       "命令 probe_workspace_subdirs 的参数 subdirs 类型错误，应为字符串数组"},
      {"sync_workspace_watch", Json::object(), "命令 sync_workspace_watch 缺少参数 roots"},
      {"export_markdown_pdf", Json::object({{"html", "<p>"}}),
       "命令 export_markdown_pdf 缺少参数 outputPath"},
  };
  for (const Rejection& c : cases) {
    auto answer = call(c.name, c.args);
    // Stops the test here when there is no answer, because the lines below dereference the
    // optional.
    ASSERT_TRUE(answer) << c.name;
    EXPECT_FALSE(answer->ok()) << c.name;
    EXPECT_EQ(answer->error(), c.message) << c.name;
  }
  EXPECT_TRUE(opener.opened.empty());
}

// The system reads a path only up to its first NUL, so "a.md\0.pdf" checked as a PDF name
// would be written as a.md: every path and path list is refused before a body runs.
TEST_F(CommandRouterTest, RefusesEveryPathHoldingANul) {
  // The length is spelled out because a string built from the literal alone would end at the NUL
  // and hold just "doc.md". The count is 6 for "doc.md", 1 for the NUL and 4 for ".pdf", giving
  // 11.
  const std::string nul("doc.md\0.pdf", 11);
  // The bad entry comes second, so a check that looked at the first element alone would let the
  // list through.
  const Json list = Json::array({"fine", nul});
  const std::vector<Rejection> cases = {
      {"scan_workspace_root",
       {{"root", nul}},
       "命令 scan_workspace_root 的参数 root 含有 NUL 字符，不是有效路径"},
      {"list_workspace_dir",
       {{"path", nul}},
       "命令 list_workspace_dir 的参数 path 含有 NUL 字符，不是有效路径"},
      {"probe_workspace_subdirs",
       {{"parent", nul}, {"subdirs", Json::array()}},
       "命令 probe_workspace_subdirs 的参数 parent 含有 NUL 字符，不是有效路径"},
      {"probe_workspace_subdirs",
       {{"parent", "/"}, {"subdirs", list}},
       "命令 probe_workspace_subdirs 的参数 subdirs 含有 NUL 字符，不是有效路径"},
      {"find_first_markdown",
       {{"root", nul}},
       "命令 find_first_markdown 的参数 root 含有 NUL 字符，不是有效路径"},
      {"export_markdown_pdf",
       {{"html", "<p>x</p>"}, {"outputPath", nul}},
       "命令 export_markdown_pdf 的参数 outputPath 含有 NUL 字符，不是有效路径"},
      {"read_text_file",
       {{"path", nul}},
       "命令 read_text_file 的参数 path 含有 NUL 字符，不是有效路径"},
      {"sync_workspace_watch",
       {{"roots", list}},
       "命令 sync_workspace_watch 的参数 roots 含有 NUL 字符，不是有效路径"},
      {"sync_document_watch",
       {{"paths", list}},
       "命令 sync_document_watch 的参数 paths 含有 NUL 字符，不是有效路径"},
      {"open_path_external",
       {{"path", nul}},
       "命令 open_path_external 的参数 path 含有 NUL 字符，不是有效路径"},
      {"path_metadata",
       {{"path", nul}},
       "命令 path_metadata 的参数 path 含有 NUL 字符，不是有效路径"},
      {"list_markdown_files",
       {{"root", nul}},
       "命令 list_markdown_files 的参数 root 含有 NUL 字符，不是有效路径"},
  };
  for (const Rejection& c : cases) {
    auto answer = call(c.name, c.args);
    ASSERT_TRUE(answer) << c.name;
    EXPECT_FALSE(answer->ok()) << c.name;
    EXPECT_EQ(answer->error(), c.message) << c.name;
  }
  // The open_path_external row would have left a path here if its body had run.
  EXPECT_TRUE(opener.opened.empty());
}

// Having no launch file is a successful answer holding JSON null, not an error, which is why
// value() is read both times.
TEST_F(CommandRouterTest, TakeLaunchFileAnswersThePathOnceThenNull) {
  launch.store("docs/a.md");
  EXPECT_EQ(call("take_launch_file", Json::object())->value(), Json("docs/a.md"));
  EXPECT_EQ(call("take_launch_file", Json::object())->value(), Json(nullptr));
}

// The launch file read ahead must answer exactly what a read of it now would.
TEST_F(CommandRouterTest, ReadTextFileOfTheLaunchFileAnswersTheFileAsItIsNow) {
  struct Case {
    const char* name;
    // Between the read ahead and the page's read.
    std::function<void(const testing_support::ScratchTree&)> meanwhile;
    // Name of a file to read before the launch file, or null for none.
    const char* readFirst;
    // Empty means that the read must fail, as for the removed file.
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"unchanged", [](const auto&) {}, nullptr, "# 启动\n"},
      {"rewritten longer", [](const auto& t) { t.file("a.md", "# changed since\n"); }, nullptr,
       "# changed since\n"},
      {"removed", [](const auto& t) { std::filesystem::remove(t.path("a.md")); }, nullptr, ""},
      {"another file read first", [](const auto&) {}, "b.md", "# 启动\n"},
  };
  for (const Case& c : cases) {
    testing_support::ScratchTree tree;
    const std::string launchPath = tree.file("a.md", "# 启动\n");
    tree.file("b.md", "b\n");
    launch.store(launchPath);
    launch.readAhead(pool);
    // Finishes the read ahead before the file is touched, so a later change really does make the
    // text already read out of date.
    pool.runAll();
    pool.jobs.clear();
    c.meanwhile(tree);
    // Reading b.md in between must answer its own text and leave the later read of a.md correct.
    if (c.readFirst) {
      EXPECT_EQ(call("read_text_file", {{"path", tree.path(c.readFirst)}})->value()["content"],
                "b\n");
    }
    const auto answer = call("read_text_file", {{"path", launchPath}});
    ASSERT_TRUE(answer) << c.name;
    // For the removed file, text read ahead must not be answered in place of an error.
    if (c.expected.empty()) {
      EXPECT_FALSE(answer->ok()) << c.name;
    } else {
      ASSERT_TRUE(answer->ok()) << c.name << ": " << answer->error();
      EXPECT_EQ(answer->value()["content"], c.expected) << c.name;
      EXPECT_EQ(answer->value()["path"], launchPath) << c.name;
    }
    // Once read, the launch file is read like any other.
    tree.file("a.md", "again\n");
    EXPECT_EQ(call("read_text_file", {{"path", launchPath}})->value()["content"], "again\n")
        << c.name;
    // The launch state outlives the row while the scratch tree does not, so the path is taken out
    // before the next row stores its own.
    launch.take();
  }
}

// A read that comes before the one ahead has finished waits for it instead of reading again.
TEST_F(CommandRouterTest, ReadTextFileWaitsForAReadAheadStillUnderWay) {
  testing_support::ScratchTree tree;
  const std::string launchPath = tree.file("a.md", "text\n");
  launch.store(launchPath);
  launch.readAhead(pool);
  // The read ahead is still a stored job at this point: nothing has read the file yet.
  ASSERT_EQ(pool.jobs.size(), 1u);
  // The thread runs its own copy of the job, so clearing the list below does not pull it away.
  std::thread reader([job = pool.jobs.front()] { job(); });
  // Without this, the helper's runAll would run the same job a second time on this thread.
  pool.jobs.clear();
  const auto answer = call("read_text_file", {{"path", launchPath}});
  // Joined before the assertion, which may return early: destroying a thread that is still
  // joinable ends the whole process.
  reader.join();
  ASSERT_TRUE(answer && answer->ok());
  EXPECT_EQ(answer->value()["content"], "text\n");
}

TEST_F(CommandRouterTest, TaskCommandsAnswerOnlyWhenTheirJobRuns) {
  int answers = 0;
  // The root need not exist, since what is checked is when the answer comes and not what it says.
  router.dispatch("find_first_markdown", Json::object({{"root", "/nonexistent-root"}}),
                  [&](Outcome) { ++answers; });
  EXPECT_EQ(answers, 0);
  ASSERT_EQ(pool.jobs.size(), 1u);
  pool.runAll();
  EXPECT_EQ(answers, 1);
}

TEST_F(CommandRouterTest, WorkspaceWatchSyncsAnswerOffTheCallingThreadInTheOrderSent) {
  testing_support::ScratchTree first;
  testing_support::ScratchTree second;
  struct Answer {
    size_t index;
    std::thread::id thread;
    Outcome outcome;
  };
  // Guards answers, which the callbacks fill from another thread while this one waits.
  std::mutex mutex;
  std::condition_variable answered;
  std::vector<Answer> answers;
  const std::vector<Json> rootLists{Json::array({first.root()}), Json::array(),
                                    Json::array({second.root(), first.root()})};
  for (size_t i = 0; i < rootLists.size(); ++i) {
    // The index is captured by value because the loop moves on before the callback runs; the rest
    // is shared by reference.
    router.dispatch("sync_workspace_watch", {{"roots", rootLists[i]}}, [&, i](Outcome o) {
      std::lock_guard lock(mutex);
      answers.push_back({i, std::this_thread::get_id(), std::move(o)});
      answered.notify_all();
    });
  }
  std::unique_lock lock(mutex);
  // The predicate also covers answers that came before the wait began. The lock is held again once
  // the wait ends, so the loop below reads answers without a race.
  ASSERT_TRUE(answered.wait_for(lock, std::chrono::seconds(10),
                                [&] { return answers.size() == rootLists.size(); }));
  for (size_t i = 0; i < answers.size(); ++i) {
    // Callbacks append as they run, so answers[2] must carry index 2: a sync that overtook another
    // would show up here.
    EXPECT_EQ(answers[i].index, i);
    EXPECT_NE(answers[i].thread, std::this_thread::get_id());
    EXPECT_TRUE(answers[i].outcome.ok()) << answers[i].outcome.error();
  }
  // The last sync in the order sent is the one left watching.
  EXPECT_TRUE(workspaceWatch.isWatching());
}

TEST_F(CommandRouterTest, ATaskThatCannotRunAnswersItsFailurePrefixAndWhatWasThrown) {
  // Throws from submit itself, so no job is ever stored and the failure has to be turned into an
  // answer inside dispatch.
  struct RefusingPool : BlockingPool {
    bool standardError = true;
    void submit(std::function<void()>) override {
      if (standardError) throw std::runtime_error("no threads");
      // An int carries no message, so the answer expected for it ends without the part in
      // brackets.
      throw 42;
    }
  } refusing;
  // A second router over the same fixture state, differing only in its pool.
  CommandRouter failing{{launch, workspaceWatch, documentWatch, opener, events, refusing, opened}};
  const std::vector<Rejection> cases = {
      {"scan_workspace_root", {{"root", "/"}}, "扫描任务失败: 后台任务异常终止（no threads）"},
      {"list_workspace_dir", {{"path", "/"}}, "扫描任务失败: 后台任务异常终止（no threads）"},
      {"probe_workspace_subdirs",
       {{"parent", "/"}, {"subdirs", Json::array()}},
       "探针任务失败: 后台任务异常终止（no threads）"},
      {"find_first_markdown", {{"root", "/"}}, "查找任务失败: 后台任务异常终止（no threads）"},
      {"export_markdown_pdf",
       {{"html", "<p>"}, {"outputPath", "/tmp/a.pdf"}},
       "导出任务失败: 后台任务异常终止（no threads）"},
  };
  for (const Rejection& c : cases) {
    std::optional<Outcome> answer;
    // No jobs are run afterwards: the answer must already be there when dispatch returns.
    failing.dispatch(c.name, c.args, [&](Outcome o) { answer = std::move(o); });
    ASSERT_TRUE(answer) << c.name;
    EXPECT_EQ(answer->error(), c.message);
  }
  refusing.standardError = false;
  std::optional<Outcome> answer;
  failing.dispatch("scan_workspace_root", {{"root", "/"}},
                   [&](Outcome o) { answer = std::move(o); });
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error(), "扫描任务失败: 后台任务异常终止");
}

TEST_F(CommandRouterTest, ExportingPdfRunsTheEngineOnThePool) {
  std::optional<Outcome> answer;
  // A space and an ideographic space (U+3000) count as empty content. The output path is the one
  // refused below, so this answer also shows that the content is checked before the path.
  router.dispatch("export_markdown_pdf", {{"html", " \u3000"}, {"outputPath", "/tmp/a.PDF"}},
                  [&](Outcome o) { answer = std::move(o); });
  EXPECT_FALSE(answer) << "answered before its job ran";
  pool.runAll();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error(), "导出内容为空");
  // With real content the same path is refused: the ending is compared with its case, so .PDF is
  // not .pdf.
  EXPECT_EQ(call("export_markdown_pdf", {{"html", "<p>"}, {"outputPath", "/tmp/a.PDF"}})->error(),
            "输出路径必须是 .pdf 文件");
}

TEST_F(CommandRouterTest, OpenPathExternalChecksThePathBeforeTheOpener) {
  const auto dir = std::filesystem::temp_directory_path() / "lorvane-router-open";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is written before any
  // command looks at it.
  std::ofstream(dir / "a.md") << "x";

  EXPECT_EQ(call("open_path_external", {{"path", (dir / "missing").string()}})->error(),
            "路径不存在: " + (dir / "missing").string());
  // A folder may be opened just like a file.
  EXPECT_TRUE(call("open_path_external", {{"path", dir.string()}})->ok());
  opener.failWith = "no handler";
  EXPECT_EQ(call("open_path_external", {{"path", (dir / "a.md").string()}})->error(),
            "打开失败: no handler");
  // The missing path never reached the opener, while a.md did even though its open failed, because
  // the opener notes a path before answering.
  EXPECT_EQ(opener.opened, (std::vector<std::string>{dir.string(), (dir / "a.md").string()}));
  std::filesystem::remove_all(dir);
}

// A device exists, so it passes the check for a missing path and must be refused for its kind,
// before the opener is asked.
TEST_F(CommandRouterTest, OpenPathExternalRefusesWhatIsNeitherFileNorFolder) {
#ifdef _WIN32
  const std::string device = "NUL";
#else
  const std::string device = "/dev/null";
#endif
  EXPECT_EQ(call("open_path_external", {{"path", device}})->error(),
            "不是有效文件或文件夹: " + device);
  EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
}  // namespace lorvane

namespace lorvane {
namespace {

// An export refuses to replace a document the page has read, by whatever name it is given.
TEST_F(CommandRouterTest, RemembersEachFileWhoseTextThePageWasGiven) {
  testing_support::ScratchTree tree;
  const std::string read = tree.file("read.pdf", "text");
  const std::string unread = tree.file("unread.pdf", "text");
  // Read as "./read.pdf" but looked up below through the plain path, so the match has to rest on
  // the file's identity and not on how its path is spelled.
  ASSERT_TRUE(call("read_text_file", {{"path", tree.path("./read.pdf")}})->ok());
  // A failed read must be answered as an error; there is no file here whose identity could be
  // remembered.
  EXPECT_FALSE(call("read_text_file", {{"path", tree.path("missing.md")}})->ok());
  EXPECT_TRUE(opened.contains(*fileIdentity(read)));
  EXPECT_FALSE(opened.contains(*fileIdentity(unread)));
}

}  // namespace
}  // namespace lorvane
