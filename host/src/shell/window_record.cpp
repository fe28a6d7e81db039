/*
 * Reads and writes the remembered window state as key=value lines, and turns a record into a
 * placement that fits the monitors present now. Each value is checked on its own while reading, so
 * a bad one leaves just its field empty. placeWindow first picks a work area, then fits the size
 * to it, then the position, which depends on the fitted size.
 */
#include "shell/window_record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace lorvane {
namespace {

// Far beyond any screen, and small enough that sums of two stay in range.
constexpr int kMaxCoordinate = 1 << 20;

// The whole text must be a number: "12px" stops the conversion early and is refused, as are a
// leading space or plus sign. The range, 1048576 either way, keeps the later sums from
// overflowing.
std::optional<int> readInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < -kMaxCoordinate || value > kMaxCoordinate) return std::nullopt;
  return value;
}

std::optional<int> readSize(std::string_view text) {
  const auto value = readInt(text);
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

std::optional<RgbColor> readColor(std::string_view text) {
  if (text.size() != 7 || text.front() != '#') return std::nullopt;
  unsigned channels[3] = {};
  for (int i = 0; i < 3; ++i) {
    const char* start = text.data() + 1 + i * 2;
    const auto [end, error] = std::from_chars(start, start + 2, channels[i], 16);
    // Both digits must be consumed, so "1g" is refused although its first digit converts.
    // "#ff8000" gives 255, 128, 0.
    if (error != std::errc() || end != start + 2) return std::nullopt;
  }
  return RgbColor{static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                  static_cast<uint8_t>(channels[2])};
}

// The list must not be empty, as its first area is the fallback. An incomplete record has no
// centre and goes straight to it.
ScreenArea areaFor(const WindowRecord& record, const std::vector<ScreenArea>& areas) {
  if (record.x && record.y && record.width && record.height) {
    const long centreX = static_cast<long>(*record.x) + *record.width / 2;
    const long centreY = static_cast<long>(*record.y) + *record.height / 2;
    for (const ScreenArea& area : areas) {
      // The far edges are excluded, so a centre on a shared border belongs to one monitor. A
      // window at x 1800, 800 wide, has its centre at 2200 and matches an area spanning 1920 to
      // 3840.
      if (centreX >= area.x && centreX < static_cast<long>(area.x) + area.width &&
          centreY >= area.y && centreY < static_cast<long>(area.y) + area.height) {
        return area;
      }
    }
  }
  return areas.front();
}

}  // namespace

WindowRecord readWindowRecord(std::string_view text) {
  WindowRecord record;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline; the limit keeps the removal from going past the end.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "width") {
      // When a key repeats, the last line wins, even a bad one: "width=900" then "width=abc"
      // leaves the width empty.
      record.width = readSize(value);
    } else if (key == "height") {
      record.height = readSize(value);
    } else if (key == "x") {
      record.x = readInt(value);
    } else if (key == "y") {
      record.y = readInt(value);
    } else if (key == "maximized") {
      record.maximized = value == "true";
    } else if (key == "background") {
      record.background = readColor(value);
    }
  }
  return record;
}

std::string writeWindowRecord(const WindowRecord& record) {
  std::string out;
  const auto number = [&](const char* key, const std::optional<int>& value) {
    // An empty value writes no line, and reading the text back leaves it empty again.
    if (value) out += std::string(key) + "=" + std::to_string(*value) + "\n";
  };
  number("width", record.width);
  number("height", record.height);
  number("x", record.x);
  number("y", record.y);
  out += std::string("maximized=") + (record.maximized ? "true" : "false") + "\n";
  if (record.background) {
    // Seven characters and the terminating null. Each channel is padded to two digits, so 5
    // becomes "05", the form readColor requires.
    char color[8];
    std::snprintf(color, sizeof color, "#%02x%02x%02x", record.background->red,
                  record.background->green, record.background->blue);
    out += std::string("background=") + color + "\n";
  }
  return out;
}

WindowPlacement placeWindow(const WindowRecord& record, const std::vector<ScreenArea>& workAreas,
                            int defaultWidth, int defaultHeight) {
  WindowPlacement placement;
  placement.maximized = record.maximized;
  // Width and height count only as a pair; one alone gives the default for both.
  const bool sized = record.width && record.height;
  placement.width = sized ? *record.width : defaultWidth;
  placement.height = sized ? *record.height : defaultHeight;
  // With no monitors known, the size is left unfitted and the place to the window manager.
  if (workAreas.empty()) return placement;
  const ScreenArea area = areaFor(record, workAreas);
  // A monitor smaller than the least useful window still gets all of its room.
  placement.width = std::clamp(placement.width, std::min(kMinWindowWidth, area.width), area.width);
  // Lowering the minimum to the area's height also keeps the lower bound from exceeding the upper,
  // which std::clamp requires. An area 300 high gives 300.
  placement.height =
      std::clamp(placement.height, std::min(kMinWindowHeight, area.height), area.height);
  if (record.x && record.y) {
    // The size already fits the area, so the upper bound is never below the lower. In an area from
    // 0 to 1920, a window 800 wide remembered at 1500 moves to 1120.
    placement.x = std::clamp(*record.x, area.x, area.x + area.width - placement.width);
    placement.y = std::clamp(*record.y, area.y, area.y + area.height - placement.height);
  }
  return placement;
}

bool isDarkColor(const RgbColor& color) {
  // Relative luminance with the sRGB weights, on the encoded values: enough to sort themes.
  const double luminance = 0.2126 * color.red + 0.7152 * color.green + 0.0722 * color.blue;
  // Pure red comes to about 54 and counts as dark; pure green comes to about 182 and does not.
  return luminance < 128;
}

}  // namespace lorvane
