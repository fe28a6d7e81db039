#include "core/platform/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "core/workspace/scratch_tree.h"

namespace lorvane {
namespace {

using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Polls for a file a child writes; empty when it never comes.
std::string waitForFile(const std::string& path) {
  for (int i = 0; i < 1000; ++i) {
    std::string text = readFile(path);
    if (!text.empty() && text.back() == '\n') return text.substr(0, text.size() - 1);
    std::this_thread::sleep_for(10ms);
  }
  return {};
}

// Gone, or a zombie waiting for whoever reaps it: either way no longer running.
bool endsWithin(const std::string& pid, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    const std::string stat = readFile("/proc/" + pid + "/stat");
    if (stat.empty() || stat.find(") Z ") != std::string::npos) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

// A program that notes its own id and that of a helper it starts, then waits for ever.
std::vector<std::string> lingering(const std::string& notes) {
  return {"-c", "sleep 600 & echo $! > '" + notes + ".helper'; echo $$ > '" + notes +
                    "'; exec sleep 600"};
}

TEST(ChildProcess, TheChildIsKilledWhenTheHostDiesHoweverItDies) {
  testing_support::ScratchTree tree;
  const std::string notes = tree.path("child.pid");
  // The host stands in as a forked copy of this test, which runs the child and is then
  // killed outright: nothing of it gets to clean up.
  const pid_t host = ::fork();
  ASSERT_GE(host, 0);
  if (host == 0) {
    runChildProcess("/bin/sh", lingering(notes), std::chrono::minutes(10));
    ::_exit(0);
  }
  const std::string child = waitForFile(notes);
  ASSERT_FALSE(child.empty()) << "the child never started";
  ::kill(host, SIGKILL);
  ::waitpid(host, nullptr, 0);
  EXPECT_TRUE(endsWithin(child, 10s)) << "the child outlived its host";
  // Its helper shares its group but not the parent-death signal: a real browser's helpers
  // end when it does; this one is cleared up here.
  const std::string helper = waitForFile(notes + ".helper");
  if (!helper.empty()) ::kill(std::stoi(helper), SIGKILL);
}

TEST(ChildProcess, KillingTheRunningChildrenEndsEachRunWithItsWholeGroup) {
  testing_support::ScratchTree tree;
  const std::string notes = tree.path("child.pid");
  std::optional<ChildRun> run;
  std::thread running(
      [&] { run = runChildProcess("/bin/sh", lingering(notes), std::chrono::minutes(10)); });
  const std::string child = waitForFile(notes);
  const std::string helper = waitForFile(notes + ".helper");
  killRunningChildren();
  running.join();
  ASSERT_FALSE(child.empty());
  ASSERT_TRUE(run);
  EXPECT_EQ(run->end, ChildRun::End::Exited);
  EXPECT_EQ(run->exitCode, 128 + SIGKILL);
  ASSERT_FALSE(helper.empty());
  EXPECT_TRUE(endsWithin(helper, 10s)) << "the helper outlived the run";
  // Nothing is left to kill, and a later run is untouched by an earlier kill.
  killRunningChildren();
  const ChildRun later = runChildProcess("/bin/sh", {"-c", "exit 3"}, 10s);
  EXPECT_EQ(later.exitCode, 3);
}

TEST(ChildProcess, AProgramThatCannotBeRunIsReportedWithTheSystemsReason) {
  const ChildRun run = runChildProcess("/nonexistent/program", {}, 10s);
  EXPECT_EQ(run.end, ChildRun::End::StartFailed);
  EXPECT_EQ(run.systemError, ENOENT);
}

}  // namespace
}  // namespace lorvane
