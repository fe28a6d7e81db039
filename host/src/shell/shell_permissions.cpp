/*
 * Answers whether a named shell operation is granted by searching one fixed table compiled into
 * the program. The table holds whole names, service and operation together, and nothing changes it
 * at run time, so calls from several threads need no lock.
 */
#include "shell/shell_permissions.h"

#include <algorithm>
#include <array>

namespace lorvane {
namespace {

// Only what the page needs; changing the window's geometry from script (set_position,
// set_size and the like) is deliberately absent.
constexpr std::array<std::string_view, 40> kPermitted{
    "app.name",
    "app.version",
    "app.identifier",
    "app.shell_version",
    "window.title",
    "window.is_maximized",
    "window.is_minimized",
    "window.is_fullscreen",
    "window.is_focused",
    "window.is_visible",
    "window.inner_size",
    "window.outer_size",
    "window.inner_position",
    "window.outer_position",
    "window.scale_factor",
    "window.theme",
    "window.set_title",
    "window.minimize",
    "window.toggle_maximize",
    "window.start_dragging",
    "window.set_fullscreen",
    "window.close",
    "window.destroy",
    "window.intercept_close",
    "webview.toggle_devtools",
    "opener.open_url",
    "opener.open_path",
    "opener.reveal_item",
    "dialog.message",
    "dialog.open",
    "dialog.save",
    "menu.set",
    "menu.set_checked",
    "menu.checked_items",
    "menu.place",
    "updater.check",
    "updater.download",
    "updater.install",
    "updater.download_and_install",
    "updater.close",
};

}  // namespace

bool isPermittedShellCall(std::string_view operation) {
  // The comparison is exact and case-sensitive: "window.close" is granted, "window" and
  // "window.set_size" are not. Keep the array's count equal to its entries, because spare slots
  // would be empty views and match an empty name.
  return std::find(kPermitted.begin(), kPermitted.end(), operation) != kPermitted.end();
}

}  // namespace lorvane
