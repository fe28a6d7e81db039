#pragma once

#include <stdexcept>

#include "core/startup/command_line.h"

namespace lorvane::gtk {

// The shell could not be built or run (no display, no web view).
class ShellStartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Builds the window, the page and the channel, runs the event loop until the window closes
// and returns the loop's exit status. Main thread only; throws ShellStartError.
int runShell(const CommandLine& commandLine);

}  // namespace lorvane::gtk
