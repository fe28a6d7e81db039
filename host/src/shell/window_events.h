#pragma once

#include <string>
#include <vector>

#include "core/json.h"

namespace lorvane {

// Events the window sends to the page, named and shaped the same on every platform.

// The user or the page asked to close the window while the page intercepts closing; the
// page saves what it needs and destroys the window. Payload: null.
inline constexpr const char* kWindowCloseRequestedEvent = "window-close-requested";
// The window's size, maximised or fullscreen state changed.
inline constexpr const char* kWindowResizedEvent = "window-resized";
// Files or folders were dropped on the page.
inline constexpr const char* kWindowFileDropEvent = "window-file-drop";

// How long a page that intercepts closing may take before the window closes anyway: a hung
// page or a crashed web process must not keep the window open.
inline constexpr int kCloseRequestGraceMs = 2000;

struct WindowState {
  int width = 0;  // the inner size, in device pixels like window.inner_size
  int height = 0;
  bool maximized = false;
  bool fullscreen = false;

  bool operator==(const WindowState&) const = default;
};

inline Json windowResizedPayload(const WindowState& state) {
  return Json{{"width", state.width},
              {"height", state.height},
              {"maximized", state.maximized},
              {"fullscreen", state.fullscreen}};
}

inline Json fileDropPayload(const std::vector<std::string>& paths) {
  return Json{{"paths", paths}};
}

}  // namespace lorvane
