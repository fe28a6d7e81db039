#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/result.h"

namespace lorvane {

// Sends a named event to every listener on the page. Callable from any thread: the shell
// hands the delivery to the main thread.
class EventEmitter {
 public:
  virtual ~EventEmitter() = default;
  virtual void emit(std::string_view event, Json payload) = 0;
};

// Hands a path to the desktop's default program. Main thread only.
class Opener {
 public:
  virtual ~Opener() = default;
  // Each fails with the opener's error text.
  virtual Result<void> openPath(const std::string& path) = 0;
  virtual Result<void> openUrl(const std::string& url) = 0;
};

// Runs blocking file-system work off the window thread. Callable from any thread.
class BlockingPool {
 public:
  virtual ~BlockingPool() = default;
  virtual void submit(std::function<void()> job) = 0;
};

}  // namespace lorvane
