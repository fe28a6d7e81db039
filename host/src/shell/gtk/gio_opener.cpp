/*
 * Launches the default handler for a URI, built from a path or passed through unchanged, and turns
 * a GIO error into a failed result.
 */
#include "shell/gtk/gio_opener.h"

#include <gio/gio.h>

#include "shell/gtk/gobject_ptr.h"
#include "shell/shell_messages.h"

namespace lorvane::gtk {
namespace {

Result<void> launchDefault(const char* uri) {
  GError* raw = nullptr;
  if (g_app_info_launch_default_for_uri(uri, nullptr, &raw)) return Result<void>::success();
  GErrorPtr error(raw);
  return Result<void>::failure(error ? error->message : kUnknownOpenerError);
}

}  // namespace

Result<void> GioOpener::openPath(const std::string& path) {
  GObjectPtr<GFile> file = GObjectPtr<GFile>::adopt(g_file_new_for_path(path.c_str()));
  GCharPtr uri(g_file_get_uri(file.get()));
  return launchDefault(uri.get());
}

Result<void> GioOpener::openUrl(const std::string& url) {
  return launchDefault(url.c_str());
}

}  // namespace lorvane::gtk
