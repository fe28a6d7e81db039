#pragma once

#include <string>

namespace lorvane {

// What the page may do to its window, in the platform's terms. Main thread only.
class WindowControl {
 public:
  virtual ~WindowControl() = default;

  virtual bool isMaximized() = 0;
  virtual bool isMinimized() = 0;
  virtual bool isFullscreen() = 0;
  virtual bool isVisible() = 0;
  struct Size {
    int width;
    int height;
  };
  struct Position {
    int x;
    int y;
  };
  virtual Size innerSize() = 0;
  // Where the window's content (inside any frame the desktop draws) is on the screen, in
  // device pixels as innerSize.
  virtual Position innerPosition() = 0;

  virtual void setTitle(const std::string& title) = 0;
  virtual void minimize() = 0;
  virtual void toggleMaximize() = 0;
  // Starts a move with the pointer press that led to the call.
  virtual void startDragging() = 0;
  virtual void setFullscreen(bool fullscreen) = 0;
  // Asks the window to close, as its close button does. While closing is intercepted, the
  // window stays and the page hears a close request instead (see window_events.h).
  virtual void close() = 0;
  // Closes the window at once, intercepted or not.
  virtual void destroy() = 0;
  virtual void setCloseIntercepted(bool intercepted) = 0;
};

}  // namespace lorvane
