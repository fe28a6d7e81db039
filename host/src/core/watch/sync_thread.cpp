/*
 * Passes jobs through a locked queue to one thread that takes them from the front and runs them
 * unlocked, so posting never waits for a running job.
 */
#include "core/watch/sync_thread.h"

namespace lorvane {

SyncThread::~SyncThread() {
  {
    // Set under the lock, or the thread could miss the wake-up between testing its condition and
    // going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SyncThread::post(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  // Started before the job is queued, so a failed start throws with nothing left in the queue.
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  waiting_.push_back(std::move(job));
  wake_.notify_one();
}

void SyncThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    std::function<void()> job = std::move(waiting_.front());
    waiting_.pop_front();
    lock.unlock();
    job();
    job = nullptr;  // what the job holds goes here, before the next job starts
    lock.lock();
  }
}

}  // namespace lorvane
