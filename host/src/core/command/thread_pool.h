#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "core/command/host_services.h"

namespace lorvane {

// A pool for blocking work that grows a thread whenever no worker is idle (up to a cap), so
// a slow scan never queues a quick one behind it; idle workers leave after a while. Work
// still running when the pool is destroyed goes on until it ends or the process does.
class ThreadPool final : public BlockingPool {
 public:
  explicit ThreadPool(size_t maxThreads = 64,
                      std::chrono::milliseconds idleTimeout = std::chrono::seconds(10));
  ~ThreadPool() override;
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Any thread. Throws std::system_error when no thread can be started and none is idle.
  void submit(std::function<void()> job) override;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace lorvane
