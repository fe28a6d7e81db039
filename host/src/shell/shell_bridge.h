#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "core/command/host_services.h"
#include "core/command/outcome.h"
#include "core/json.h"
#include "shell/dialogs.h"
#include "shell/native_menu.h"
#include "shell/updater.h"
#include "shell/window_control.h"

namespace lorvane {

// The page's calls to the shell's own services. Every call is checked against the built-in
// permission table first. Main thread only.
class ShellBridge {
 public:
  using Reply = std::function<void(Outcome)>;

  // Without an updater the update operations answer that this build does not provide them.
  ShellBridge(WindowControl& window, Opener& opener, Dialogs& dialogs, NativeMenu& menu,
              Updater* updater = nullptr)
      : window_(window), opener_(opener), dialogs_(dialogs), menu_(menu), updater_(updater) {}

  // Answers through `reply` exactly once, on the main thread: before returning for most
  // operations, later for those that wait on the user (the dialogs).
  void call(std::string_view operation, const Json& args, Reply reply);

 private:
  WindowControl& window_;
  Opener& opener_;
  Dialogs& dialogs_;
  NativeMenu& menu_;
  Updater* updater_;
  // Shared with the answer of the open file dialog, which may outlive a call.
  std::shared_ptr<bool> fileDialogOpen_ = std::make_shared<bool>(false);
};

}  // namespace lorvane
