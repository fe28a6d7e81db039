#include "shell/shell_bridge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lorvane {
namespace {

// Records what the bridge asked of the window, standing in for the platform window.
struct RecordingWindow : WindowControl {
  std::vector<std::string> calls;
  bool maximized = false;
  std::string title() override { return "Lorvane"; }
  bool isMaximized() override { return maximized; }
  bool isMinimized() override { return false; }
  bool isFullscreen() override { return false; }
  bool isFocused() override { return true; }
  bool isVisible() override { return true; }
  Size innerSize() override { return {1100, 720}; }
  Size outerSize() override { return {1100, 720}; }
  Position outerPosition() override { return {0, 0}; }
  double scaleFactor() override { return 1; }
  std::string theme() override { return "light"; }
  void setTitle(const std::string& t) override { calls.push_back("title:" + t); }
  void minimize() override { calls.push_back("minimize"); }
  void toggleMaximize() override { calls.push_back("toggle_maximize"); }
  void startDragging() override { calls.push_back("drag"); }
  void setFullscreen(bool on) override { calls.push_back(on ? "fullscreen" : "windowed"); }
  void close() override { calls.push_back("close"); }
  void destroy() override { calls.push_back("destroy"); }
  void toggleDevtools() override { calls.push_back("devtools"); }
};

struct RecordingOpener : Opener {
  std::vector<std::string> urls;
  std::optional<std::string> openPath(const std::string&) override { return std::nullopt; }
  std::optional<std::string> openUrl(const std::string& url) override {
    urls.push_back(url);
    return std::nullopt;
  }
};

class ShellBridgeTest : public testing::Test {
 protected:
  RecordingWindow window;
  RecordingOpener opener;
  ShellBridge bridge{window, opener};
};

TEST_F(ShellBridgeTest, RefusesWhatTheTableDoesNotGrantWithoutTouchingTheWindow) {
  for (const char* op : {"window.set_position", "window.set_size", "window.set_decorations",
                         "shell.execute", "fs.read_file", "Window.minimize", ""}) {
    const Outcome answer = bridge.call(op, Json::object({{"x", 1}, {"y", 1}}));
    EXPECT_FALSE(answer.ok()) << op;
    EXPECT_EQ(answer.error(), std::string("不允许的调用: ") + op);
  }
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(ShellBridgeTest, PerformsGrantedWindowOperations) {
  EXPECT_TRUE(bridge.call("window.minimize", Json::object()).ok());
  EXPECT_TRUE(bridge.call("window.toggle_maximize", Json::object()).ok());
  EXPECT_TRUE(bridge.call("window.set_fullscreen", {{"fullscreen", true}}).ok());
  EXPECT_TRUE(bridge.call("window.set_title", {{"title", "a.md - Lorvane"}}).ok());
  EXPECT_EQ(window.calls, (std::vector<std::string>{"minimize", "toggle_maximize", "fullscreen",
                                                    "title:a.md - Lorvane"}));
  EXPECT_EQ(bridge.call("window.is_maximized", Json::object()).value(), Json(false));
  EXPECT_EQ(bridge.call("app.version", Json::object()).value(), Json("0.1.11"));
}

TEST_F(ShellBridgeTest, ChecksArgumentsBeforeActing) {
  EXPECT_FALSE(bridge.call("window.set_fullscreen", {{"fullscreen", "yes"}}).ok());
  EXPECT_FALSE(bridge.call("window.set_title", Json::object()).ok());
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(ShellBridgeTest, OpensOnlyUrlsOfTheOpenerSchemes) {
  EXPECT_TRUE(bridge.call("opener.open_url", {{"url", "https://example.org/"}}).ok());
  const Outcome refused = bridge.call("opener.open_url", {{"url", "file:///usr/bin/xterm"}});
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(opener.urls, std::vector<std::string>{"https://example.org/"});
}

}  // namespace
}  // namespace lorvane
