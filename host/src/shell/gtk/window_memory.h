#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "shell/gtk/gobject_ptr.h"
#include "shell/window_record.h"

namespace lorvane::gtk {

// The window's size, place and maximised state and the last theme's background, kept in
// "lorvane/window.conf" under the user's configuration folder (see window_record.h for why
// the shell keeps them, not the page). Applied before the window is first shown; the size
// and place are followed while it is open and written when it goes, the background as soon
// as the page shows a new one.
//
// Ownership: keeps a reference to the window and the view; its style provider is its own.
// Main thread only.
class WindowMemory {
 public:
  WindowMemory();
  WindowMemory(const WindowMemory&) = delete;
  WindowMemory& operator=(const WindowMemory&) = delete;
  ~WindowMemory();

  // Sizes and places the window, which is not shown yet, and paints it and the view in the
  // remembered background; then follows the window until it is destroyed.
  void attach(GtkWindow* window, WebKitWebView* view);
  // The page's theme shows this background now.
  void setBackground(const RgbColor& color);

 private:
  void paintBackground();
  void save();
  static gboolean onConfigure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static void onDestroy(GtkWidget*, gpointer self);

  std::string path_;
  WindowRecord record_;
  WindowRecord saved_;
  GObjectPtr<GtkWindow> window_;
  GObjectPtr<WebKitWebView> view_;
  GObjectPtr<GtkCssProvider> style_;
  GdkWindowState state_ = static_cast<GdkWindowState>(0);
};

}  // namespace lorvane::gtk
