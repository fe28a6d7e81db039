#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "core/command/host_services.h"
#include "shell/gtk/gobject_ptr.h"

namespace lorvane::gtk {

// Hands files and folders dropped on the web view from other programs to the page as one
// `window-file-drop` event with their paths. WebKit asks for the drag's data while the
// pointer moves, so the paths are read from those answers and delivered on the drop. Such a
// drop ends here: WebKit never performs it, so it can neither load a dropped file into the
// view nor insert anything into the page (the page sees the drag leave). Drags that start
// inside the page are left to WebKit. Main thread only; the view must outlive this object.
class FileDropRelay {
 public:
  FileDropRelay(GtkWidget* view, EventEmitter& events);
  FileDropRelay(const FileDropRelay&) = delete;
  FileDropRelay& operator=(const FileDropRelay&) = delete;
  ~FileDropRelay();

 private:
  static void onDataReceived(GtkWidget* view, GdkDragContext* drag, gint x, gint y,
                             GtkSelectionData* data, guint info, guint time, gpointer self);
  static gboolean onDrop(GtkWidget* view, GdkDragContext* drag, gint x, gint y, guint time,
                         gpointer self);
  void deliver(GdkDragContext* drag, guint time);

  GtkWidget* view_;
  EventEmitter& events_;
  // The outside drag whose list has been read, and the paths in it.
  GObjectPtr<GdkDragContext> drag_;
  std::vector<std::string> paths_;
  // A drop came before WebKit had asked for the list; it was asked for at the drop.
  bool awaitingList_ = false;
};

}  // namespace lorvane::gtk
