#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace lorvane {

// Sends an event once a burst of changes has been quiet for a while. Each change takes the
// next value of a generation counter and schedules its emit; the emit goes out after the
// quiet delay only if the counter still holds that value.
//
// Only the newest scheduled emit can ever go out, since the counter never goes back; so one
// timer thread holding one waiting emit behaves exactly like a sleeping thread per change,
// without a thread per change in a burst of thousands.
class QuietEmitter {
 public:
  QuietEmitter(std::atomic<std::uint64_t>& generation, std::chrono::milliseconds quiet);
  // Drops a waiting emit and ends the timer thread.
  ~QuietEmitter();
  QuietEmitter(const QuietEmitter&) = delete;
  QuietEmitter& operator=(const QuietEmitter&) = delete;

  // Emits with `emit` after the quiet delay if the counter still equals `generation` then.
  // Any thread.
  void schedule(std::uint64_t generation, std::function<void()> emit);

 private:
  struct Waiting {
    std::chrono::steady_clock::time_point due;
    std::uint64_t generation;
    std::function<void()> emit;
  };

  void runTimer();

  std::atomic<std::uint64_t>& generation_;
  const std::chrono::milliseconds quiet_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Waiting> waiting_;  // guarded by mutex_
  bool stopping_ = false;           // guarded by mutex_
  std::thread timer_;               // started by the first schedule
};

}  // namespace lorvane
