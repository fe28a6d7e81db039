/*
 * Checks how HostCalls picks an entry by caller and name, runs its handler and answers, and then
 * which thread addCommandCalls lists each command for. A handler reads its arguments first and
 * returns the job to do. A Window entry has answered by the time call returns, while a Pool
 * entry's job waits in the pool until a test runs it.
 */
#include "core/command/host_calls.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "core/command/command_calls.h"

namespace lorvane {
namespace {

// Jobs are kept until a test runs them by hand and are never cleared, so the last one in the list
// is the newest.
struct DeferredPool : BlockingPool {
  std::vector<std::function<void()>> jobs;
  void submit(std::function<void()> job) override { jobs.push_back(std::move(job)); }
};

// Takes the prefix last so that it can be left out; it is the text put before whatever a job
// throws.
CallEntry entry(Caller caller, std::string name, RunsOn runsOn, Handler handler,
                std::string prefix = "失败: ") {
  return {caller, std::move(name), runsOn, std::move(prefix), std::move(handler)};
}

// Reads x while the handler itself runs, so a missing x is answered as an argument error.
Handler answeringArgument() {
  return [](const CallRequest& request) {
    return answered(Outcome::success(request.read.string("x")));
  };
}

class HostCallsTest : public testing::Test {
 protected:
  // An empty result means that no answer came before the call returned. The callback refers to a
  // local of this function, so a pool job left behind by this helper must not be run later.
  std::optional<Outcome> call(Caller caller, std::string_view name, const Json& args) {
    std::optional<Outcome> answer;
    calls.call(caller, name, args, [&](Outcome o) { answer = std::move(o); });
    return answer;
  }

  DeferredPool pool;
  WorkspaceWatchState workspaceWatch;
  HostCalls calls{pool, workspaceWatch};
};

// A command and a shell operation of one name are different calls; each caller is told of a
// call it may not make in its own words.
TEST_F(HostCallsTest, GrantsACallOnlyToTheCallerItIsListedFor) {
  calls.add(entry(Caller::Command, "echo", RunsOn::Window, answeringArgument()));
  EXPECT_EQ(call(Caller::Command, "echo", {{"x", "a"}})->value(), Json("a"));
  EXPECT_EQ(call(Caller::Shell, "echo", {{"x", "a"}})->error(), "不允许的调用: echo");
  EXPECT_EQ(call(Caller::Command, "Echo", {{"x", "a"}})->error(), "未知命令: Echo");
  EXPECT_EQ(call(Caller::Command, "echo", Json::object())->error(), "命令 echo 缺少参数 x");
  // The caller and the name together form the key: running on a different thread does not make a
  // second entry acceptable.
  EXPECT_THROW(calls.add(entry(Caller::Command, "echo", RunsOn::Pool, answeringArgument())),
               std::logic_error);
  calls.add(entry(Caller::Shell, "echo", RunsOn::Window, answeringArgument()));
  EXPECT_EQ(call(Caller::Shell, "echo", {{"x", "b"}})->value(), Json("b"));
}

// The arguments are read where the call came in; only the job goes to the pool, and what it
// throws there becomes its entry's message.
TEST_F(HostCallsTest, RunsAPoolEntrysJobOnThePoolAndAnswersWhatItThrows) {
  calls.add(entry(Caller::Command, "fails", RunsOn::Pool, [](const CallRequest& request) -> Job {
    const std::string x = request.read.string("x");
    return [x](const Reply&) { throw std::runtime_error(x); };
  }));
  EXPECT_EQ(call(Caller::Command, "fails", Json::object())->error(), "命令 fails 缺少参数 x");
  // The missing argument was answered at once, so nothing was submitted.
  EXPECT_TRUE(pool.jobs.empty());
  EXPECT_FALSE(call(Caller::Command, "fails", {{"x", "boom"}}));
  ASSERT_EQ(pool.jobs.size(), 1u);
  std::optional<Outcome> answer;
  // Dispatched directly because this answer is a local of the test and is still alive when the job
  // runs below.
  calls.dispatch(*calls.find(Caller::Command, "fails"), {{"x", "bang"}},
                 [&](Outcome o) { answer = std::move(o); });
  // The newest job is the "bang" one; the "boom" job before it stays unrun.
  pool.jobs.back()();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error(), "失败: 后台任务异常终止（bang）");
}

// Where each command runs decides whether the channel must carry its answer back to the
// window thread.
TEST(CommandCallsTable, ListsEachCommandOnTheThreadItNeeds) {
  DeferredPool pool;
  WorkspaceWatchState workspaceWatch;
  LaunchFileState launch;
  HandOvers handOvers{[](const std::vector<std::string>&) {}};
  DocumentWatchState documentWatch;
  struct NoOpener : Opener {
    Result<void> openPath(const std::string&) override { return Result<void>::success(); }
    Result<void> openUrl(const std::string&) override { return Result<void>::success(); }
  } opener;
  struct NoEvents : EventEmitter {
    void emit(std::string_view, Json) override {}
  } events;
  OpenedDocuments opened;
  HostCalls calls{pool, workspaceWatch};
  addCommandCalls(calls,
                  {launch, handOvers, workspaceWatch, documentWatch, opener, events, opened});
  const std::vector<std::pair<const char*, RunsOn>> cases = {
      {"scan_workspace_root", RunsOn::Pool},       {"list_workspace_dir", RunsOn::Pool},
      {"probe_workspace_subdirs", RunsOn::Pool},   {"find_first_markdown", RunsOn::Pool},
      {"export_markdown_pdf", RunsOn::Pool},       {"read_text_file", RunsOn::Window},
      {"sync_workspace_watch", RunsOn::WatchSync}, {"sync_document_watch", RunsOn::Window},
      {"open_path_external", RunsOn::Window},      {"path_metadata", RunsOn::Window},
      {"take_launch_file", RunsOn::Window},        {"list_markdown_files", RunsOn::Window},
  };
  for (const auto& [name, runsOn] : cases) {
    const CallEntry* found = calls.find(Caller::Command, name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->runsOn, runsOn) << name;
    // A command's name must not be reachable as a shell call.
    EXPECT_EQ(calls.find(Caller::Shell, name), nullptr) << name;
  }
}

}  // namespace
}  // namespace lorvane
