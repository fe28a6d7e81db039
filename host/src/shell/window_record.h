#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane {

// What the shell remembers of its window between starts, in a small settings file of its
// own: the size, place and maximised state, and the background colour of the last theme, so
// that the next start paints it from the first frame. The page's storage cannot serve here:
// both are needed before the window is first shown, before the page has run at all.

struct RgbColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  bool operator==(const RgbColor&) const = default;
};

struct WindowRecord {
  // The size and place of the window when it was last neither maximised nor fullscreen.
  std::optional<int> width;
  std::optional<int> height;
  std::optional<int> x;
  std::optional<int> y;
  bool maximized = false;
  std::optional<RgbColor> background;

  bool operator==(const WindowRecord&) const = default;
};

// Lines of "key=value". Reading takes what it recognises and passes over the rest, so a
// damaged or foreign file costs the remembered values, never the start.
WindowRecord readWindowRecord(std::string_view text);
std::string writeWindowRecord(const WindowRecord& record);

struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const ScreenArea&) const = default;
};

struct WindowPlacement {
  int width = 0;
  int height = 0;
  // Set when the window goes to a place of its own; otherwise the window manager places it.
  std::optional<int> x;
  std::optional<int> y;
  bool maximized = false;

  bool operator==(const WindowPlacement&) const = default;
};

inline constexpr int kMinWindowWidth = 480;
inline constexpr int kMinWindowHeight = 360;

// Where the window opens: on the monitor that holds the remembered window's centre (else the
// first of `workAreas`, the primary one), at the remembered size and place shrunk and moved
// to fit that monitor's work area. Without a record, the default size, fitted the same way.
WindowPlacement placeWindow(const WindowRecord& record, const std::vector<ScreenArea>& workAreas,
                            int defaultWidth, int defaultHeight);

// Whether a background is dark enough that light text and dark menus belong on it.
bool isDarkColor(const RgbColor& color);

}  // namespace lorvane
