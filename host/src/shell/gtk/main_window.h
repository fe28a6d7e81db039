#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "core/command/host_services.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/window_control.h"
#include "shell/window_events.h"

namespace lorvane::gtk {

// The one frameless window around the page, with its own resize borders and the move and
// state operations the page may ask for. It tells the page when its size or state changes
// and, while the page intercepts closing, when a close was asked for.
//
// Ownership: GTK's toplevel list and the application own the window until it is destroyed;
// `window_` keeps one more reference, so every operation stays safe on a destroyed window
// for as long as this object lives. The view is the window's child. Main thread only.
class MainWindow final : public WindowControl {
 public:
  MainWindow(GtkApplication* application, WebKitWebView* view, EventEmitter& events);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow() override;

  GtkWindow* window() const { return window_.get(); }
  // The layer over the view where the shell places widgets of its own (the menu bar).
  GtkOverlay* overlay() const { return overlay_; }
  void present();

  bool isMaximized() override;
  bool isMinimized() override;
  bool isFullscreen() override;
  bool isVisible() override;
  Size innerSize() override;
  Position innerPosition() override;
  void setTitle(const std::string& title) override;
  void minimize() override;
  void toggleMaximize() override;
  void startDragging() override;
  void setFullscreen(bool fullscreen) override;
  void close() override;
  void destroy() override;
  void setCloseIntercepted(bool intercepted) override;

 private:
  WindowState currentState();
  void scheduleStateReport();
  static gboolean reportState(gpointer self);
  static gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onCloseDeadline(gpointer self);
  static void onDestroy(GtkWidget*, gpointer self);
  void addResizeBorders(GtkOverlay* overlay);
  static gboolean onViewButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onViewButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onViewMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);

  GObjectPtr<GtkWindow> window_;
  WebKitWebView* view_ = nullptr;
  GtkOverlay* overlay_ = nullptr;  // owned by the window
  EventEmitter& events_;
  GdkWindowState state_ = static_cast<GdkWindowState>(0);
  // The page asks to move the window after a press it has seen; GTK needs that press.
  GdkEvent* lastPress_ = nullptr;
  bool primaryDown_ = false;
  // A move the page asked for starts only once the pointer travels past the drag threshold,
  // as a title bar does, so that a double click still reaches the page.
  bool movePending_ = false;

  bool closeIntercepted_ = false;
  // The source that closes the window if the page has not done so in time; 0 when none.
  guint closeDeadline_ = 0;
  // The idle that reports size and state changes, one per burst; 0 when none is due.
  guint stateReport_ = 0;
  std::optional<WindowState> reported_;
};

}  // namespace lorvane::gtk
