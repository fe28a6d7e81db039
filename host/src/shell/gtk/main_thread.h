#pragma once

#include <functional>

namespace lorvane::gtk {

// Runs `task` on the main thread: at once when called there, otherwise from the main loop.
// Any thread.
void runOnMainThread(std::function<void()> task);

}  // namespace lorvane::gtk
