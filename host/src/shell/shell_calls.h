#pragma once

#include "core/command/host_calls.h"
#include "core/command/host_services.h"
#include "shell/dialogs.h"
#include "shell/native_menu.h"
#include "shell/updater.h"
#include "shell/window_control.h"

namespace lorvane {

// The shell's own services the page calls. The shell owns each for the life of the process;
// without an updater the update operations answer that this build does not provide them.
struct ShellServices {
  WindowControl& window;
  Opener& opener;
  Dialogs& dialogs;
  NativeMenu& menu;
  Updater* updater = nullptr;
};

// Lists the shell's operations in the host's table. Every one runs on the window thread:
// most answer at once, those that wait on the user or the updater answer there later.
void addShellCalls(HostCalls& calls, ShellServices services);

}  // namespace lorvane
