/*
 * Checks the saved window state from text to placement: records survive writing and reading,
 * unusable lines leave their fields at the defaults, and a record is fitted to the monitors
 * present. Two builders make the records and the expected placements, and whole values are
 * compared, so a field that changes unexpectedly fails the case too. The last test covers telling
 * dark backgrounds from light ones.
 */
#include "shell/window_record.h"

#include <gtest/gtest.h>

namespace lorvane {
namespace {

// Values left out stay empty, which is different from zero: an absent position is not the position
// 0, 0.
WindowRecord record(std::optional<int> width, std::optional<int> height, std::optional<int> x = {},
                    std::optional<int> y = {}, bool maximized = false,
                    std::optional<RgbColor> background = {}) {
  WindowRecord made;
  made.width = width;
  made.height = height;
  made.x = x;
  made.y = y;
  made.maximized = maximized;
  made.background = background;
  return made;
}

WindowPlacement placed(int width, int height, std::optional<int> x = {}, std::optional<int> y = {},
                       bool maximized = false) {
  WindowPlacement made;
  made.width = width;
  made.height = height;
  made.x = x;
  made.y = y;
  made.maximized = maximized;
  return made;
}

TEST(WindowRecordTest, WritesAndReadsBackEveryValue) {
  const WindowRecord full = record(1200, 800, -30, 40, true, RgbColor{0x1e, 0x20, 0xff});
  EXPECT_EQ(readWindowRecord(writeWindowRecord(full)), full);
  const WindowRecord sizeOnly = record(900, 600);
  EXPECT_EQ(readWindowRecord(writeWindowRecord(sizeOnly)), sizeOnly);
  // Pins the text itself, as a round trip alone would still pass if writer and reader changed
  // together.
  EXPECT_EQ(writeWindowRecord(full),
            "width=1200\nheight=800\nx=-30\ny=40\nmaximized=true\nbackground=#1e20ff\n");
}

TEST(WindowRecordTest, PassesOverWhatItDoesNotRecognise) {
  struct Case {
    const char* text;
    WindowRecord expected;
  };
  // A number must fill its whole value, so "12a" and " 7" are both passed over. 99999999999 does
  // not fit an int, while 2000000 does and is still refused as a width. Carriage returns, unknown
  // names and a last line without a newline do not spoil the valid lines around them.
  const std::vector<Case> cases = {
      {"", {}},
      {"garbage\n\n==\n", {}},
      {"width=0\nheight=-5\n", {}},
      {"width=12a\nheight= 7\nx=\ny=99999999999\n", {}},
      {"width=2000000\n", {}},
      {"background=#12345\nmaximized=yes\n", {}},
      {"background=#gg0000\n", {}},
      {"width=640\r\nheight=480\r\nunknown=1\n", record(640, 480)},
      {"x=5\ny=6\nbackground=#FFFFFF", record({}, {}, 5, 6, false, RgbColor{255, 255, 255})},
  };
  for (const Case& c : cases) EXPECT_EQ(readWindowRecord(c.text), c.expected) << c.text;
}

TEST(WindowRecordTest, PlacesTheWindowOnTheMonitorThatHoldsItAndFitsItThere) {
  // Each area is x, y, width and height: the first covers x from 0 to 1919, the second from 1920
  // to 3199.
  const std::vector<ScreenArea> two = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
  struct Case {
    const char* what;
    WindowRecord record;
    std::vector<ScreenArea> areas;
    WindowPlacement expected;
  };
  // The monitor with the larger share of the window wins. At x 1500 a window 800 wide has 420
  // pixels on the first and 380 on the second, so it moves back to 1920 - 800 = 1120; at 1700 the
  // shares are 220 and 580, so it moves on to 1920. The least size is 480 by 360, but it yields to
  // a monitor of 400 by 300. With no monitors the size is kept and the position dropped.
  const std::vector<Case> cases = {
      {"no record: the default size, placed by the window manager", {}, two, placed(1100, 720)},
      {"kept as it was", record(800, 600, 100, 50), two, placed(800, 600, 100, 50)},
      {"on the second monitor", record(800, 600, 2000, 100), two, placed(800, 600, 2000, 100)},
      {"too large for the second monitor: shrunk and moved into it", record(1900, 1040, 1930, 20),
       two, placed(1280, 1000, 1920, 0)},
      {"hanging off the right edge: moved in", record(800, 600, 1500, 100), two,
       placed(800, 600, 1120, 100)},
      {"mostly on the second monitor: moved into it", record(800, 600, 1700, 100), two,
       placed(800, 600, 1920, 100)},
      {"its monitor is gone: brought onto the primary one", record(800, 600, 5000, 3000), two,
       placed(800, 600, 1120, 450)},
      {"smaller than the least: grown", record(100, 50, 10, 10), two, placed(480, 360, 10, 10)},
      {"a tiny monitor: all of its room",
       record(800, 600, 0, 0),
       {{0, 0, 400, 300}},
       placed(400, 300, 0, 0)},
      {"maximised stays maximised", record(800, 600, {}, {}, true), two,
       placed(800, 600, {}, {}, true)},
      {"no monitor known: taken as it is", record(800, 600, 3, 4), {}, placed(800, 600)},
  };
  for (const Case& c : cases) {
    // 1100 by 720 is the default size, which shows only in the case whose record holds no size.
    EXPECT_EQ(placeWindow(c.record, c.areas, 1100, 720), c.expected) << c.what;
  }
}

// The samples lie well towards either end, grey and tinted alike, so the exact threshold between
// dark and light is left open.
TEST(WindowRecordTest, TellsDarkBackgroundsFromLightOnes) {
  EXPECT_TRUE(isDarkColor({0x1e, 0x1e, 0x1e}));
  EXPECT_TRUE(isDarkColor({0x20, 0x30, 0x28}));
  EXPECT_FALSE(isDarkColor({0xff, 0xff, 0xff}));
  EXPECT_FALSE(isDarkColor({0xf5, 0xf0, 0xe6}));
}

}  // namespace
}  // namespace lorvane
