#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lorvane {

// One thread that runs jobs one at a time, in the order they were handed over, so that the
// watch syncs the page sends keep their order and never hold up the window thread. Started by
// the first job.
class SyncThread {
 public:
  SyncThread() = default;
  // Drops the waiting jobs without running them and ends the thread once the running job has
  // returned; whoever owns the thread makes that job return soon.
  ~SyncThread();
  SyncThread(const SyncThread&) = delete;
  SyncThread& operator=(const SyncThread&) = delete;

  // Runs `job` on the thread after every job handed over before it. Any thread. Throws
  // std::system_error when no thread can be started.
  void post(std::function<void()> job);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> waiting_;  // guarded by mutex_
  bool stopping_ = false;                      // guarded by mutex_
  std::thread thread_;
};

}  // namespace lorvane
