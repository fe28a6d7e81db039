#include "core/command/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace lorvane {
namespace {

TEST(ThreadPoolTest, ABlockedJobNeverQueuesTheNextOne) {
  ThreadPool pool;
  std::promise<void> secondRan;
  std::promise<void> firstDone;
  // The first job can only finish after the second has run: with a single busy worker this
  // would never end.
  pool.submit([&, wait = secondRan.get_future().share()] {
    wait.wait();
    firstDone.set_value();
  });
  pool.submit([&] { secondRan.set_value(); });
  auto done = firstDone.get_future();
  ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(ThreadPoolTest, RunsEveryJobOnceAndReusesIdleWorkers) {
  ThreadPool pool(4, std::chrono::milliseconds(500));
  std::atomic<int> ran{0};
  std::promise<void> all;
  constexpr int kJobs = 200;
  for (int i = 0; i < kJobs; ++i) {
    pool.submit([&] {
      if (++ran == kJobs) all.set_value();
    });
  }
  auto finished = all.get_future();
  ASSERT_EQ(finished.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(ran.load(), kJobs);
}

}  // namespace
}  // namespace lorvane
