#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "shell/window_control.h"

namespace lorvane::gtk {

// The one frameless window around the page, with its own resize borders and the move and
// state operations the page may ask for. The window belongs to GTK's toplevel list; this
// object must outlive it. Main thread only.
class MainWindow final : public WindowControl {
 public:
  explicit MainWindow(WebKitWebView* view);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow() override;

  GtkWindow* window() const { return window_; }
  void present();

  std::string title() override;
  bool isMaximized() override;
  bool isMinimized() override;
  bool isFullscreen() override;
  bool isFocused() override;
  bool isVisible() override;
  Size innerSize() override;
  Size outerSize() override;
  Position outerPosition() override;
  double scaleFactor() override;
  std::string theme() override;
  void setTitle(const std::string& title) override;
  void minimize() override;
  void toggleMaximize() override;
  void startDragging() override;
  void setFullscreen(bool fullscreen) override;
  void close() override;
  void destroy() override;
  void toggleDevtools() override;

 private:
  void addResizeBorders(GtkOverlay* overlay);
  static gboolean onViewButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onViewButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onViewMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);

  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GdkWindowState state_ = static_cast<GdkWindowState>(0);
  // The page asks to move the window after a press it has seen; GTK needs that press.
  GdkEvent* lastPress_ = nullptr;
  bool primaryDown_ = false;
  // A move the page asked for starts only once the pointer travels past the drag threshold,
  // as a title bar does, so that a double click still reaches the page.
  bool movePending_ = false;
};

}  // namespace lorvane::gtk
