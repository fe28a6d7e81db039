/*
 * Passes the main context a heap copy of the task, since a queued call outlives the caller; GLib's
 * destroy notify frees it afterwards.
 */
#include "shell/gtk/main_thread.h"

#include <glib.h>

namespace lorvane::gtk {

void runOnMainThread(std::function<void()> task) {
  auto* heapTask = new std::function<void()>(std::move(task));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      heapTask, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace lorvane::gtk
