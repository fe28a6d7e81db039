/*
 * Drives ShellBridge::call with operation names and Json arguments, then checks both the Outcome
 * handed to the reply and what the bridge asked of the window, opener, dialogs, menu and updater.
 * Recording doubles stand in for those five. Dialog calls that are accepted answer only when the
 * test runs the callback kept by PendingDialogs; the other operations tested here answer before
 * call returns. The fixture keeps one bridge for a whole test, so a file dialog left open affects
 * the calls after it, while the next test starts with a new bridge.
 */
#include "shell/shell_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/app_version.h"

namespace lorvane {
namespace {

// Records what the bridge asked of the window, standing in for the platform window.
struct RecordingWindow : WindowControl {
  // One entry for each action, in the order asked, with flags spelled as different words, so a
  // single vector comparison checks what ran, with which value and in what order. The getters
  // leave no entry: an empty list means that no action was asked for, not that nothing was read.
  std::vector<std::string> calls;
  bool maximized = false;
  bool isMaximized() override { return maximized; }
  bool isMinimized() override { return false; }
  bool isFullscreen() override { return false; }
  bool isVisible() override { return true; }
  Size innerSize() override { return {1100, 720}; }
  // x and y differ, so an answer that swapped them would fail the comparison.
  Position innerPosition() override { return {40, 70}; }
  void setTitle(const std::string& t) override { calls.push_back("title:" + t); }
  void minimize() override { calls.push_back("minimize"); }
  void toggleMaximize() override { calls.push_back("toggle_maximize"); }
  void startDragging() override { calls.push_back("drag"); }
  void setFullscreen(bool on) override { calls.push_back(on ? "fullscreen" : "windowed"); }
  void close() override { calls.push_back("close"); }
  void destroy() override { calls.push_back("destroy"); }
  void setCloseIntercepted(bool on) override {
    calls.push_back(on ? "intercept_close" : "close_at_once");
  }
};

// Reports success for whatever it is given, so a refusal seen by a test was decided by the bridge
// before it got here.
struct RecordingOpener : Opener {
  std::vector<std::string> urls;
  std::vector<std::string> paths;
  Result<void> openPath(const std::string& path) override {
    paths.push_back(path);
    return Result<void>::success();
  }
  Result<void> openUrl(const std::string& url) override {
    urls.push_back(url);
    return Result<void>::success();
  }
};

// Keeps every dialog "open" until the test answers it, as the user would, later.
struct PendingDialogs : Dialogs {
  std::vector<OpenDialogOptions> opened;
  std::vector<SaveDialogOptions> saved;
  std::vector<MessageOptions> messages;
  // Holds the latest callback only; another chooser would overwrite it. Tests that take it out
  // with std::exchange leave the member empty, so a callback found here later belongs to a newer
  // dialog.
  std::function<void(std::vector<std::string>)> answerOpen;
  std::function<void(std::optional<std::string>)> answerSave;
  std::function<void(bool)> answerMessage;

  void chooseToOpen(const OpenDialogOptions& options,
                    std::function<void(std::vector<std::string>)> done) override {
    opened.push_back(options);
    answerOpen = std::move(done);
  }
  void chooseToSave(const SaveDialogOptions& options,
                    std::function<void(std::optional<std::string>)> done) override {
    saved.push_back(options);
    answerSave = std::move(done);
  }
  void showMessage(const MessageOptions& options, std::function<void(bool)> done) override {
    messages.push_back(options);
    answerMessage = std::move(done);
  }
  // Counts the dialogs asked for since this object was made, answered or not, so zero proves that
  // none was opened.
  size_t shown() const { return opened.size() + saved.size() + messages.size(); }
};

// Keeps what the bridge installed; the check items are those of the last menu.
struct RecordingMenu : NativeMenu {
  std::vector<MenuDescription> installed;
  std::vector<MenuBarPlacement> placed;
  // Id and state in the order the menu lists them, which is also the order checkedItems reports.
  std::vector<std::pair<std::string, bool>> checks;
  // Answers a size different from the one place gives, 240 by 24 against 200 by 24, so a test can
  // tell which of the two calls an answer came from.
  MenuBarSize install(const MenuDescription& menu) override {
    installed.push_back(menu);
    // Without this the items of the previous menu would stay, and setChecked would accept ids the
    // current menu does not have.
    checks.clear();
    collect(menu.menus);
    return {240, 24};
  }
  // Walks the tree depth first, so check items inside nested submenus are found too and keep their
  // reading order. A node without children ends the recursion.
  void collect(const std::vector<MenuNode>& nodes) {
    for (const MenuNode& node : nodes) {
      if (node.kind == MenuNodeKind::kCheck) checks.emplace_back(node.id, node.checked);
      collect(node.children);
    }
  }
  // Works in two passes so that a request applies whole or not at all. The first looks up each id
  // and, if some are missing, returns those before any state is written. The second writes the
  // states. Asking for a known id together with recent-0 returns just recent-0 and leaves the
  // known one as it was.
  std::vector<std::string> setChecked(
      const std::vector<std::pair<std::string, bool>>& wanted) override {
    std::vector<std::string> unknown;
    for (const auto& [id, on] : wanted) {
      auto found = std::find_if(checks.begin(), checks.end(),
                                [&](const auto& check) { return check.first == id; });
      if (found == checks.end()) unknown.push_back(id);
    }
    if (!unknown.empty()) return unknown;
    for (const auto& [id, on] : wanted) {
      // The result is used without comparing it to end, which holds because the first pass has
      // found every wanted id.
      std::find_if(checks.begin(), checks.end(), [&](const auto& c) {
        return c.first == id;
      })->second = on;
    }
    return {};
  }
  std::vector<std::string> checkedItems() override {
    std::vector<std::string> out;
    for (const auto& [id, on] : checks) {
      if (on) out.push_back(id);
    }
    return out;
  }
  MenuBarSize place(const MenuBarPlacement& placement) override {
    placed.push_back(placement);
    return {200, 24};
  }
};

// Every answer the bridge gave, in order.
struct Answers {
  std::vector<Outcome> received;
  // The returned function keeps a pointer to this object, so the Answers has to stay in place and
  // alive for as long as a reply may still come. Replies are appended, not overwritten, so
  // answering twice shows up as two entries.
  ShellBridge::Reply reply() {
    return [this](Outcome outcome) { received.push_back(std::move(outcome)); };
  }
};

class ShellBridgeTest : public testing::Test {
 protected:
  // Calls an operation that answers before returning.
  Outcome callNow(std::string_view op, const Json& args) {
    // This lives only until the function returns, so callNow must not be used for a call that
    // leaves a dialog waiting: its later reply would write to an object that is gone.
    Answers answers;
    bridge.call(op, args, answers.reply());
    // Catches a missing reply as well as a double one. The expectation does not stop the test,
    // hence the substitute failure below, which avoids calling front on an empty vector.
    EXPECT_EQ(answers.received.size(), 1u) << op << " answered before returning";
    return answers.received.empty() ? Outcome::failure("no answer") : answers.received.front();
  }

  RecordingWindow window;
  RecordingOpener opener;
  PendingDialogs dialogs;
  RecordingMenu menu;
  // Declared last because it is built from the four doubles above: members are built in this order
  // and destroyed in reverse, so the doubles exist for the whole life of the bridge.
  ShellBridge bridge{window, opener, dialogs, menu};
};

// Names have to match exactly: a capital W or an empty name is refused like an unknown operation,
// and the message repeats the name as it came.
TEST_F(ShellBridgeTest, RefusesWhatTheTableDoesNotGrantWithoutTouchingTheWindow) {
  for (const char* op : {"window.set_position", "window.set_size", "window.set_decorations",
                         "shell.execute", "fs.read_file", "dialog.ask", "Window.minimize", "",
                         // Operations nothing calls are not served either.
                         "window.outer_position", "webview.toggle_devtools", "opener.open_path",
                         "updater.download_and_install", "app.shell_version"}) {
    // x and y are present so that a position call would have its numbers and the name alone
    // decides.
    const Outcome answer = callNow(op, Json::object({{"x", 1}, {"y", 1}}));
    EXPECT_FALSE(answer.ok()) << op;
    EXPECT_EQ(answer.error(), std::string("不允许的调用: ") + op);
  }
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(dialogs.shown(), 0u);
}

TEST_F(ShellBridgeTest, PerformsGrantedWindowOperations) {
  EXPECT_TRUE(callNow("window.minimize", Json::object()).ok());
  EXPECT_TRUE(callNow("window.toggle_maximize", Json::object()).ok());
  EXPECT_TRUE(callNow("window.set_fullscreen", {{"fullscreen", true}}).ok());
  EXPECT_TRUE(callNow("window.set_title", {{"title", "a.md - Lorvane"}}).ok());
  EXPECT_TRUE(callNow("window.intercept_close", {{"intercept", true}}).ok());
  EXPECT_TRUE(callNow("window.intercept_close", {{"intercept", false}}).ok());
  // The whole list is compared, so an extra, missing or reordered action fails. The two
  // intercept_close calls leave different words, which shows that the flag itself was passed on.
  EXPECT_EQ(window.calls,
            (std::vector<std::string>{"minimize", "toggle_maximize", "fullscreen",
                                      "title:a.md - Lorvane", "intercept_close", "close_at_once"}));
  // Queries answer with the bare value, here false, not with a record around it.
  EXPECT_EQ(callNow("window.is_maximized", Json::object()).value(), Json(false));
  // The position of the content, not of the frame around it.
  EXPECT_EQ(callNow("window.inner_position", Json::object()).value(), (Json{{"x", 40}, {"y", 70}}));
  EXPECT_EQ(callNow("app.version", Json::object()).value(), Json(LORVANE_VERSION));
}

// Each case pairs a call with its exact message. The texts tell apart an argument that is missing,
// has the wrong type, has the wrong shape or holds a value that is not accepted.
TEST_F(ShellBridgeTest, RejectsBadArgumentsWithAMessageAndDoesNothing) {
  struct Case {
    const char* op;
    Json args;
    const char* message;
  };
  // A single filter as a bare object. Given as filters without a list around it, it must be
  // refused even though its own fields are well formed.
  const Json md = {{"name", "Markdown"}, {"extensions", {"md"}}};
  // A braced list made up of pairs that start with a string becomes a Json object, other lists
  // become arrays; the extra braces around a filter therefore make a list of one. For message,
  // null counts as missing, while a missing intercept gets the same text as one of the wrong type.
  // Kinds are matched by case, so "Warning" is refused. The lengths 9 and 11 passed to std::string
  // count the NUL; without them the text would end before it and the case would test nothing.
  const Case cases[] = {
      {"window.set_fullscreen",
       {{"fullscreen", "yes"}},
       "调用 window.set_fullscreen 的参数 fullscreen 应为布尔值"},
      {"window.set_title", Json::object(), "调用 window.set_title 缺少参数 title"},
      {"window.set_title", {{"title", 7}}, "调用 window.set_title 的参数 title 应为字符串"},
      {"window.intercept_close", Json::object(),
       "调用 window.intercept_close 的参数 intercept 应为布尔值"},
      {"window.intercept_close",
       {{"intercept", 1}},
       "调用 window.intercept_close 的参数 intercept 应为布尔值"},
      {"window.intercept_close", Json::array({true}), "调用 window.intercept_close 的参数应为对象"},
      {"dialog.open", {{"directory", "true"}}, "调用 dialog.open 的参数 directory 应为布尔值"},
      {"dialog.open", {{"multiple", 1}}, "调用 dialog.open 的参数 multiple 应为布尔值"},
      {"dialog.open", {{"title", Json::array()}}, "调用 dialog.open 的参数 title 应为字符串"},
      {"dialog.open", "md", "调用 dialog.open 的参数应为对象"},
      {"dialog.open",
       {{"filters", md}},
       "调用 dialog.open 的参数 filters 应为由 {name: 字符串, extensions: 字符串数组} 组成的列表"},
      {"dialog.open",
       {{"filters", {{{"name", "Markdown"}}}}},
       "调用 dialog.open 的参数 filters 应为由 {name: 字符串, extensions: 字符串数组} 组成的列表"},
      {"dialog.open",
       {{"filters", {{{"name", 1}, {"extensions", {"md"}}}}}},
       "调用 dialog.open 的参数 filters 应为由 {name: 字符串, extensions: 字符串数组} 组成的列表"},
      {"dialog.open",
       {{"filters", {{{"name", "M"}, {"extensions", "md"}}}}},
       "调用 dialog.open 的参数 filters 应为由 {name: 字符串, extensions: 字符串数组} 组成的列表"},
      {"dialog.open",
       {{"filters", {{{"name", "M"}, {"extensions", {"md", nullptr}}}}}},
       "调用 dialog.open 的参数 filters 应为由 {name: 字符串, extensions: 字符串数组} 组成的列表"},
      {"dialog.open",
       {{"filters", {{{"name", "M"}, {"extensions", {"*.md"}}}}}},
       "调用 dialog.open 的参数 filters 应为不含通配符或路径分隔符的扩展名，而不是 \"*.md\""},
      {"dialog.open",
       {{"filters", {{{"name", "M"}, {"extensions", {"../x"}}}}}},
       "调用 dialog.open 的参数 filters 应为不含通配符或路径分隔符的扩展名，而不是 \"../x\""},
      {"dialog.open",
       {{"filters", {{{"name", "M"}, {"extensions", {""}}}}}},
       "调用 dialog.open 的参数 filters 应为不含通配符或路径分隔符的扩展名，而不是 \"\""},
      {"dialog.open",
       {{"filters", {{{"name", "M"}, {"extensions", {"m[d]"}}}}}},
       "调用 dialog.open 的参数 filters 应为不含通配符或路径分隔符的扩展名，而不是 \"m[d]\""},
      {"dialog.save", {{"defaultPath", 3}}, "调用 dialog.save 的参数 defaultPath 应为字符串"},
      {"dialog.save",
       {{"defaultPath", std::string("a.md\0.pdf", 9)}},
       "调用 dialog.save 的参数 defaultPath 含有 NUL 字符，不是有效路径"},
      {"opener.open_url",
       {{"url", std::string("https://a\0b", 11)}},
       "调用 opener.open_url 的参数 url 含有 NUL 字符，不是有效路径"},
      {"dialog.save", {{"title", false}}, "调用 dialog.save 的参数 title 应为字符串"},
      {"dialog.save",
       {{"filters", {{{"name", "M"}, {"extensions", {"md?"}}}}}},
       "调用 dialog.save 的参数 filters 应为不含通配符或路径分隔符的扩展名，而不是 \"md?\""},
      {"dialog.message", Json::object(), "调用 dialog.message 缺少参数 message"},
      {"dialog.message", {{"message", nullptr}}, "调用 dialog.message 缺少参数 message"},
      {"dialog.message", {{"message", 404}}, "调用 dialog.message 的参数 message 应为字符串"},
      {"dialog.message",
       {{"message", "m"}, {"kind", "fatal"}},
       "调用 dialog.message 的参数 kind 应为\"info\"、\"warning\" 或 \"error\""},
      {"dialog.message",
       {{"message", "m"}, {"kind", "Warning"}},
       "调用 dialog.message 的参数 kind 应为\"info\"、\"warning\" 或 \"error\""},
      {"dialog.message",
       {{"message", "m"}, {"buttons", "okCancel"}},
       "调用 dialog.message 的参数 buttons 应为\"ok\" 或 \"yesNo\""},
      {"dialog.message",
       {{"message", "m"}, {"buttons", true}},
       "调用 dialog.message 的参数 buttons 应为字符串"},
  };
  for (const Case& c : cases) {
    const Outcome answer = callNow(c.op, c.args);
    EXPECT_FALSE(answer.ok()) << c.op << " " << c.args.dump();
    EXPECT_EQ(answer.error(), c.message) << c.args.dump();
  }
  // Looked at once after the table: a single case that got through to the window or a dialog would
  // have left its trace.
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(dialogs.shown(), 0u);
}

TEST_F(ShellBridgeTest, RefusesTextsLongerThanTheirBoundAndTakesThemUpToIt) {
  // others carries what the call needs besides the measured text: dialog.message requires message
  // even when title is the one being measured.
  struct Case {
    const char* op;
    const char* key;
    size_t bound;
    Json others;
  };
  // Titles end at 4096, while paths, URLs and message texts may run to 65536.
  const Case cases[] = {
      {"window.set_title", "title", 4096, Json::object()},
      {"opener.open_url", "url", 65536, Json::object()},
      {"dialog.open", "title", 4096, Json::object()},
      {"dialog.save", "title", 4096, Json::object()},
      {"dialog.save", "defaultPath", 65536, Json::object()},
      {"dialog.message", "title", 4096, {{"message", "m"}}},
      {"dialog.message", "message", 65536, Json::object()},
  };
  for (const Case& c : cases) {
    const std::string tooLong = std::string("调用 ") + c.op + " 的参数 " + c.key + " 过长";
    const auto argsWith = [&](size_t length) {
      Json args = c.others;
      // A URL the opener would take, so only its length decides.
      args[c.key] = std::string(c.op) == "opener.open_url"
                        ? "https://" + std::string(length - 8, 'u')
                        : "/" + std::string(length - 1, 't');
      return args;
    };
    // One past the bound must be refused with nothing passed on. The checks after it can ask for
    // empty records because each round clears them at its end.
    const Outcome refused = callNow(c.op, argsWith(c.bound + 1));
    EXPECT_FALSE(refused.ok()) << c.op << " " << c.key;
    EXPECT_EQ(refused.error(), tooLong);
    EXPECT_TRUE(window.calls.empty()) << c.op;
    EXPECT_TRUE(opener.urls.empty() && opener.paths.empty()) << c.op;
    EXPECT_EQ(dialogs.shown(), 0u) << c.op;

    Answers answers;
    bridge.call(c.op, argsWith(c.bound), answers.reply());
    // At the bound only the too-long message is ruled out; the call may still fail for another
    // reason. An open dialog has not answered yet, so received can be empty and the loop then has
    // nothing to check.
    for (const Outcome& answer : answers.received) {
      EXPECT_TRUE(answer.ok() || answer.error() != tooLong) << c.op << " " << c.key;
    }
    window.calls.clear();
    opener.urls.clear();
    // Closes the dialog the call opened, so the next one may open.
    if (dialogs.answerOpen) std::exchange(dialogs.answerOpen, nullptr)({});
    if (dialogs.answerSave) std::exchange(dialogs.answerSave, nullptr)(std::nullopt);
    // Has to come after the answers above: it throws the callbacks away, and while a file dialog
    // is unanswered the bridge refuses the next one. It also brings shown back to zero and drops
    // the unanswered message callback while the Answers it points to still exists.
    dialogs = PendingDialogs();
  }
}

TEST_F(ShellBridgeTest, ReadsTheDialogRecords) {
  Answers answers;
  // directory is null on purpose: for an optional argument that counts as left out, so the false
  // expected below is the default.
  bridge.call("dialog.open",
              {{"directory", nullptr},
               {"multiple", true},
               {"title", "打开 Markdown"},
               {"filters",
                {{{"name", "Markdown"}, {"extensions", {"md", ".markdown", "*"}}},
                 {{"name", "文本"}, {"extensions", Json::array()}}}}},
              answers.reply());
  ASSERT_EQ(dialogs.opened.size(), 1u);
  const OpenDialogOptions& open = dialogs.opened[0];
  EXPECT_FALSE(open.directory);
  EXPECT_TRUE(open.multiple);
  EXPECT_EQ(open.title, "打开 Markdown");
  ASSERT_EQ(open.filters.size(), 2u);
  EXPECT_EQ(open.filters[0].name, "Markdown");
  // The leading dot of ".markdown" is dropped, and "*" is taken when it stands alone although
  // "*.md" is refused. A filter with no extensions, like the second one, is accepted as well.
  EXPECT_EQ(open.filters[0].extensions, (std::vector<std::string>{"md", "markdown", "*"}));
  EXPECT_EQ(open.filters[1].name, "文本");
  EXPECT_TRUE(open.filters[1].extensions.empty());
  // Frees the place for the save dialog; without an answer here the bridge would refuse it as a
  // second file dialog.
  dialogs.answerOpen({});

  bridge.call("dialog.save", {{"defaultPath", "/tmp/导出.pdf"}}, answers.reply());
  ASSERT_EQ(dialogs.saved.size(), 1u);
  EXPECT_EQ(dialogs.saved[0].defaultPath, "/tmp/导出.pdf");
  // Options the caller leaves out reach the dialog as empty values.
  EXPECT_TRUE(dialogs.saved[0].title.empty());
  EXPECT_TRUE(dialogs.saved[0].filters.empty());

  struct MessageCase {
    Json args;
    MessageKind kind;
    MessageButtons buttons;
  };
  // The first case has neither kind nor buttons and gets info with a single ok button; a null
  // buttons in the last case gives the same default.
  const MessageCase messageCases[] = {
      {{{"message", "m"}}, MessageKind::kInfo, MessageButtons::kOk},
      {{{"message", "m"}, {"kind", "info"}, {"buttons", "ok"}},
       MessageKind::kInfo,
       MessageButtons::kOk},
      {{{"message", "m"}, {"kind", "warning"}, {"buttons", "yesNo"}},
       MessageKind::kWarning,
       MessageButtons::kYesNo},
      {{{"message", "m"}, {"kind", "error"}, {"buttons", nullptr}},
       MessageKind::kError,
       MessageButtons::kOk},
  };
  for (const MessageCase& c : messageCases) {
    // None of these boxes is answered, yet the next one still opens, since the limit of one
    // applies to file dialogs alone.
    bridge.call("dialog.message", c.args, answers.reply());
    // back on an empty vector is undefined, so the test has to stop here if nothing was shown.
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().kind, c.kind) << c.args.dump();
    EXPECT_EQ(dialogs.messages.back().buttons, c.buttons) << c.args.dump();
    EXPECT_EQ(dialogs.messages.back().message, "m");
  }
}

TEST_F(ShellBridgeTest, AnswersOpenDialogsOnceTheUserHas) {
  struct Case {
    Json args;
    std::vector<std::string> chosen;
    Json answer;
  };
  // chosen is what the user picks, answer what the caller receives. The shape follows the request
  // and not the count: with multiple set, one path still comes as a list of one; otherwise it is a
  // bare string. An empty choice gives null either way.
  const Case cases[] = {
      {Json::object(), {"/home/u/笔记 一.md"}, "/home/u/笔记 一.md"},
      {Json::object(), {}, nullptr},
      {{{"multiple", true}}, {"/a.md", "/b.md"}, Json::array({"/a.md", "/b.md"})},
      {{{"multiple", true}}, {"/a.md"}, Json::array({"/a.md"})},
      {{{"multiple", true}}, {}, nullptr},
      {{{"directory", true}}, {"/home/u/docs"}, "/home/u/docs"},
  };
  for (const Case& c : cases) {
    Answers answers;
    bridge.call("dialog.open", c.args, answers.reply());
    EXPECT_TRUE(answers.received.empty()) << "no answer while the dialog is open";
    // Running an empty std::function would throw, so the test stops here if the bridge never
    // handed over its callback.
    ASSERT_TRUE(dialogs.answerOpen);
    // Plays the user's choice. The bridge replies inside this call, which is why the count can be
    // checked straight after.
    std::exchange(dialogs.answerOpen, nullptr)(c.chosen);
    ASSERT_EQ(answers.received.size(), 1u);
    ASSERT_TRUE(answers.received[0].ok());
    EXPECT_EQ(answers.received[0].value(), c.answer) << c.args.dump();
  }
}

TEST_F(ShellBridgeTest, AnswersSaveAndMessageDialogsOnceTheUserHas) {
  Answers answers;
  // Each dialog is answered before the next is requested, so the four replies arrive in the order
  // of the calls, and the second save finds the file dialog place free again.
  bridge.call("dialog.save", Json::object(), answers.reply());
  std::exchange(dialogs.answerSave, nullptr)("/tmp/a.pdf");
  bridge.call("dialog.save", Json::object(), answers.reply());
  std::exchange(dialogs.answerSave, nullptr)(std::nullopt);
  bridge.call("dialog.message", {{"message", "继续?"}, {"buttons", "yesNo"}}, answers.reply());
  std::exchange(dialogs.answerMessage, nullptr)(true);
  bridge.call("dialog.message", {{"message", "继续?"}, {"buttons", "yesNo"}}, answers.reply());
  std::exchange(dialogs.answerMessage, nullptr)(false);
  ASSERT_EQ(answers.received.size(), 4u);
  // A cancelled save gives null and not a failure; yes and no become true and false.
  const Json expected[] = {"/tmp/a.pdf", nullptr, true, false};
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(answers.received[i].ok());
    EXPECT_EQ(answers.received[i].value(), expected[i]) << i;
  }
}

TEST_F(ShellBridgeTest, OpensOneFileDialogAtATime) {
  // Every caller in this test gets an Answers of its own, so a reply that went to the wrong one
  // would show in the counts.
  Answers first;
  bridge.call("dialog.open", Json::object(), first.reply());
  // Opening and saving share a single place, so an open chooser blocks both. callNow can be used
  // because a refusal answers at once, unlike an accepted dialog.
  for (const char* op : {"dialog.open", "dialog.save"}) {
    const Outcome refused = callNow(op, Json::object());
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), std::string("已有一个文件对话框打开，请先关闭它再调用 ") + op);
  }
  // Still just the first dialog: the refused calls never reached the doubles, so the callback kept
  // in answerOpen is still the first caller's.
  EXPECT_EQ(dialogs.opened.size(), 1u);
  EXPECT_TRUE(dialogs.saved.empty());

  // A message box is not a file dialog and may appear over the chooser.
  Answers message;
  bridge.call("dialog.message", {{"message", "m"}}, message.reply());
  EXPECT_EQ(dialogs.messages.size(), 1u);

  // A rejected request leaves the open one in place, and its answer goes to its own caller.
  std::exchange(dialogs.answerOpen, nullptr)({"/first.md"});
  ASSERT_EQ(first.received.size(), 1u);
  EXPECT_EQ(first.received[0].value(), Json("/first.md"));

  // The save is cancelled further down with nullopt, which tests that giving up frees the place
  // just as choosing a file does.
  Answers second;
  bridge.call("dialog.save", Json::object(), second.reply());
  EXPECT_EQ(dialogs.saved.size(), 1u) << "the next dialog opens once the first has answered";
  std::exchange(dialogs.answerSave, nullptr)(std::nullopt);
  Answers third;
  bridge.call("dialog.open", {{"directory", true}}, third.reply());
  EXPECT_EQ(dialogs.opened.size(), 2u) << "a cancelled dialog frees its place too";
}

TEST_F(ShellBridgeTest, OpensOnlyUrlsOfTheOpenerSchemes) {
  EXPECT_TRUE(callNow("opener.open_url", {{"url", "https://example.org/"}}).ok());
  const Outcome refused = callNow("opener.open_url", {{"url", "file:///usr/bin/xterm"}});
  EXPECT_EQ(refused.error(), "不允许打开此链接: file:///usr/bin/xterm");
  // The file link is absent, so it was refused before the opener was asked, not after.
  EXPECT_EQ(opener.urls, std::vector<std::string>{"https://example.org/"});
}

TEST_F(ShellBridgeTest, InstallsOnlyWholeMenusAndFlipsOnlyTheirCheckItems) {
  // One submenu with two check items. The ids are what the later calls use to name the items, so
  // they have to be unique within the menu.
  const Json description{
      {"menus",
       {{{"type", "submenu"},
         {"id", "menu-view"},
         {"label", "查看(&V)"},
         {"items",
          {{{"type", "check"},
            {"id", "color-theme-system"},
            {"label", "跟随系统"},
            {"checked", true}},
           {{"type", "check"}, {"id", "color-theme-forest"}, {"label", "墨绿书房"}}}}}}}};
  const Outcome installed = callNow("menu.set", description);
  ASSERT_TRUE(installed.ok()) << installed.error();
  // The size RecordingMenu::install returned, passed back to the caller as an object.
  EXPECT_EQ(installed.value(), (Json{{"width", 240}, {"height", 24}}));

  // Gives the second item the id of the first. Positions in the message count from zero, so
  // items[1] is that second item.
  Json broken = description;
  broken["menus"][0]["items"][1]["id"] = "color-theme-system";
  EXPECT_EQ(callNow("menu.set", broken).error(),
            "调用 menu.set 的菜单描述有误: menus[0].items[1] 的 id \"color-theme-system\" 重复");
  EXPECT_EQ(menu.installed.size(), 1u) << "a refused description leaves the menu as it was";

  // checks maps each id to the state it should have, so one call can turn system off and forest on
  // together.
  EXPECT_TRUE(callNow("menu.set_checked",
                      {{"checks", {{"color-theme-system", false}, {"color-theme-forest", true}}}})
                  .ok());
  EXPECT_EQ(callNow("menu.checked_items", Json::object()).value(),
            Json::array({"color-theme-forest"}));
  // color-theme-system is off by now and is wanted on here. If it were applied before recent-0
  // turned out to be unknown, the read further down would list it.
  EXPECT_EQ(
      callNow("menu.set_checked", {{"checks", {{"color-theme-system", true}, {"recent-0", true}}}})
          .error(),
      "菜单中没有这些勾选项: recent-0");
  // With 4000 unknown ids the message names the first ten and then the total, which keeps it
  // short. The names follow the order of insertion; sorted as text, unknown-10 would come right
  // after unknown-1.
  Json many = Json::object();
  for (int i = 0; i < 4000; ++i) many["unknown-" + std::to_string(i)] = true;
  EXPECT_EQ(callNow("menu.set_checked", {{"checks", many}}).error(),
            "菜单中没有这些勾选项: unknown-0、unknown-1、unknown-2、unknown-3、unknown-4、"
            "unknown-5、unknown-6、unknown-7、unknown-8、unknown-9 等，共 4000 项");
  EXPECT_EQ(callNow("menu.checked_items", Json::object()).value(),
            Json::array({"color-theme-forest"}))
      << "nothing changes when one id is unknown";

  // The refusal has to come before the menu is asked: placed stays empty, so a rejected placement
  // does not move the bar.
  EXPECT_FALSE(callNow("menu.place", {{"x", 1}, {"y", 0}, {"height", 32}}).ok());
  EXPECT_TRUE(menu.placed.empty());
}

}  // namespace
}  // namespace lorvane

namespace lorvane {
namespace {

// Answers every updater call at once and remembers what it was asked.
struct RecordingUpdater : Updater {
  std::vector<std::string> calls;
  void check(Done done) override {
    calls.push_back("check");
    done(Outcome::success(nullptr));
  }
  // The handle becomes part of the entry, so the test sees that the number given by the caller
  // arrived unchanged.
  void download(std::uint64_t handle, Done done) override {
    calls.push_back("download " + std::to_string(handle));
    done(Outcome::success(nullptr));
  }
  void install(std::uint64_t handle, Done done) override {
    calls.push_back("install " + std::to_string(handle));
    done(Outcome::success(nullptr));
  }
  // Takes no callback, unlike the other three, so the bridge itself has to answer the caller; the
  // test expects null from it.
  void close(std::uint64_t handle) override { calls.push_back("close " + std::to_string(handle)); }
};

TEST(ShellBridgeUpdater, RoutesTheUpdaterCallsByHandleAndRefusesBadOnes) {
  RecordingWindow window;
  RecordingOpener opener;
  PendingDialogs dialogs;
  RecordingMenu menu;
  RecordingUpdater updater;
  ShellBridge bridge{window, opener, dialogs, menu, &updater};
  // Built without an updater. It knows the updater operations but answers that they are not
  // provided, which is a different text from the one for operations that are not allowed.
  ShellBridge without{window, opener, dialogs, menu};
  // Turns either outcome into text, so one comparison covers both: a success gives its value as
  // JSON, with null as "null", and a failure gives its message. It needs the reply before call
  // returns, which RecordingUpdater ensures by answering at once.
  const auto call = [](ShellBridge& b, std::string_view op, const Json& args) {
    Answers answers;
    b.call(op, args, answers.reply());
    EXPECT_EQ(answers.received.size(), 1u) << op;
    const Outcome& outcome = answers.received.front();
    return outcome.ok() ? outcome.value().dump() : outcome.error();
  };
  EXPECT_EQ(call(without, "updater.check", Json::object()), "此版本尚未提供: updater.check");
  EXPECT_EQ(call(bridge, "updater.check", Json::object()), "null");
  EXPECT_EQ(call(bridge, "updater.download", Json{{"handle", 7}}), "null");
  EXPECT_EQ(call(bridge, "updater.close", Json{{"handle", 7}}), "null");
  // A string, a negative number, a fraction, null and 9007199254740992 all get the integer
  // message. The last is 2 to the power of 53, one above the largest integer JavaScript counts as
  // safe.
  for (const Json& handle :
       {Json("7"), Json(-1), Json(1.5), Json(nullptr), Json(9007199254740992ull)}) {
    EXPECT_EQ(call(bridge, "updater.install", Json{{"handle", handle}}),
              "调用 updater.install 的参数 handle 应为整数")
        << handle.dump();
  }
  // There is no install entry, so none of the bad handles got through to the updater, and the
  // bridge built without one left no trace here either.
  EXPECT_EQ(updater.calls, (std::vector<std::string>{"check", "download 7", "close 7"}));
}

}  // namespace
}  // namespace lorvane
