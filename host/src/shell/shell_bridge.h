#pragma once

#include <string_view>

#include "core/command/host_services.h"
#include "core/command/outcome.h"
#include "core/json.h"
#include "shell/window_control.h"

namespace lorvane {

// The page's calls to the shell's own services. Every call is checked against the built-in
// permission table first. Main thread only.
class ShellBridge {
 public:
  ShellBridge(WindowControl& window, Opener& opener) : window_(window), opener_(opener) {}

  Outcome call(std::string_view operation, const Json& args);

 private:
  WindowControl& window_;
  Opener& opener_;
};

}  // namespace lorvane
