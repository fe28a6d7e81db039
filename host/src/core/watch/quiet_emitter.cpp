#include "core/watch/quiet_emitter.h"

#include <system_error>

namespace lorvane {

QuietEmitter::QuietEmitter(std::atomic<std::uint64_t>& generation, std::chrono::milliseconds quiet)
    : generation_(generation), quiet_(quiet) {}

QuietEmitter::~QuietEmitter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (timer_.joinable()) timer_.join();
}

void QuietEmitter::schedule(std::uint64_t generation, std::function<void()> emit) {
  {
    std::lock_guard lock(mutex_);
    // Generations taken later are larger; an older one arriving late must not displace them.
    if (waiting_ && waiting_->generation > generation) return;
    waiting_ = Waiting{std::chrono::steady_clock::now() + quiet_, generation, std::move(emit)};
    if (!timer_.joinable()) {
      try {
        timer_ = std::thread([this] { runTimer(); });
      } catch (const std::system_error&) {
        waiting_.reset();  // no thread to wait with: this emit is lost, the host goes on
        return;
      }
    }
  }
  wake_.notify_all();
}

void QuietEmitter::runTimer() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
    if (stopping_) return;
    const auto due = waiting_->due;
    if (wake_.wait_until(lock, due,
                         [this, due] { return stopping_ || !waiting_ || waiting_->due != due; })) {
      continue;  // stopping, or a newer emit took the place of this one
    }
    Waiting ready = std::move(*waiting_);
    waiting_.reset();
    lock.unlock();
    // The emit runs unlocked so that a slow one never holds up scheduling.
    if (generation_.load() == ready.generation) {
      try {
        ready.emit();
      } catch (...) {
        // A failed emit loses that event only.
      }
    }
    lock.lock();
  }
}

}  // namespace lorvane
