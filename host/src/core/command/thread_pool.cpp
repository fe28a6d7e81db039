/*
 * Runs submitted jobs on detached threads that share one mutex-guarded state. submit queues a job
 * and starts a worker when the idle ones cannot cover the queue; workerLoop takes jobs in order
 * and leaves after an idle timeout. Workers hold the state by shared_ptr, so it outlives the pool.
 */
#include "core/command/thread_pool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace lorvane {

struct ThreadPool::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  size_t threads = 0;
  size_t idle = 0;
  size_t maxThreads;
  std::chrono::milliseconds idleTimeout;
  bool stopping = false;
};

namespace {

void workerLoop(std::shared_ptr<ThreadPool::Shared> shared) {
  std::unique_lock lock(shared->mutex);
  for (;;) {
    ++shared->idle;
    const bool woken = shared->wake.wait_for(
        lock, shared->idleTimeout, [&] { return shared->stopping || !shared->jobs.empty(); });
    --shared->idle;
    // Stopping wins over queued jobs: those not yet started are dropped.
    if (!woken || shared->stopping) break;
    std::function<void()> job = std::move(shared->jobs.front());
    shared->jobs.pop_front();
    lock.unlock();
    job();  // jobs catch their own failures; the router wraps every body
    job = nullptr;
    lock.lock();
  }
  --shared->threads;
}

}  // namespace

ThreadPool::ThreadPool(size_t maxThreads, std::chrono::milliseconds idleTimeout)
    : shared_(std::make_shared<Shared>()) {
  shared_->maxThreads = maxThreads;
  shared_->idleTimeout = idleTimeout;
}

ThreadPool::~ThreadPool() {
  std::lock_guard lock(shared_->mutex);
  shared_->stopping = true;
  shared_->wake.notify_all();
}

void ThreadPool::submit(std::function<void()> job) {
  std::lock_guard lock(shared_->mutex);
  shared_->jobs.push_back(std::move(job));
  // A notified worker counts as idle until it relocks: with one idle and two jobs queued, 1 >= 2
  // fails and a thread is added.
  if (shared_->idle >= shared_->jobs.size() || shared_->threads >= shared_->maxThreads) {
    shared_->wake.notify_one();
    return;
  }
  try {
    std::thread(workerLoop, shared_).detach();
    ++shared_->threads;
  } catch (...) {
    // With other workers alive the job stays queued for them.
    if (shared_->threads == 0) {
      shared_->jobs.pop_back();
      throw;
    }
  }
  shared_->wake.notify_one();
}

}  // namespace lorvane
