/*
 * Exercises the readers that turn JSON arguments into menu descriptions, check marks and a menu
 * bar placement. Small builders assemble the JSON, a reader parses it, and the test compares
 * either the resulting structure or the ArgumentError message. Refusals matter as much as results
 * here: many cases pin the exact Chinese text, including the path of the offending node. No native
 * menu is created.
 */
#include "shell/native_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/command/call_args.h"

namespace lorvane {
namespace {

// Refusal messages quote this operation name, so the expected texts below contain "menu.set" and
// must change along with it.
constexpr std::string_view kOp = "menu.set";

Json item(const char* id, const char* label) {
  return Json{{"type", "item"}, {"id", id}, {"label", label}};
}

Json submenu(const char* id, const char* label, Json items) {
  return Json{{"type", "submenu"}, {"id", id}, {"label", label}, {"items", std::move(items)}};
}

Json menusOf(Json topLevel) {
  return Json{{"menus", std::move(topLevel)}};
}

// The message readMenuDescription refused with, or "" when it took the record.
std::string refusal(const Json& args) {
  // Only ArgumentError counts as a refusal. Another exception type passes through and fails the
  // calling test, and an ArgumentError with an empty message would look like acceptance.
  try {
    readMenuDescription(kOp, args);
    return "";
  } catch (const ArgumentError& error) {
    return error.message;
  }
}

TEST(MenuDescription, ReadsEveryKindOfNode) {
  const Json args = menusOf(Json::array({submenu(
      "menu-file", "文件(&F)",
      Json::array({
          Json{{"type", "item"},
               {"id", "file-open-md"},
               {"label", "打开 Markdown…"},
               {"accelerator", "Ctrl+O"}},
          Json{{"type", "item"}, {"id", "file-reload"}, {"label", "重新加载"}, {"enabled", false}},
          Json{{"type", "separator"}},
          submenu("menu-recent", "最近打开", Json::array({item("recent-0", "a_b.md")})),
          Json{{"type", "check"},
               {"id", "view-care-mode"},
               {"label", "关怀模式"},
               {"checked", true}},
          Json{{"type", "predefined"}, {"role", "quit"}, {"label", "退出"}},
      }))}));
  const MenuDescription menu = readMenuDescription(kOp, args);
  // ASSERT rather than EXPECT, because the next line indexes menus[0] and must not run on an empty
  // list.
  ASSERT_EQ(menu.menus.size(), 1u);
  const MenuNode& file = menu.menus[0];
  EXPECT_EQ(file.kind, MenuNodeKind::kSubmenu);
  // The number is the byte offset of the mnemonic in the text without its marker: the two Chinese
  // characters take 3 bytes each and "(" takes 1, so F stands at 7.
  EXPECT_EQ(file.label, (MenuLabel{"文件(F)", 7}));
  ASSERT_EQ(file.children.size(), 6u);
  // The flags run Ctrl, Shift, Alt, and a letter key is stored in lower case: "Ctrl+O" gives true,
  // false, false, "o".
  EXPECT_EQ(file.children[0].accelerator, (MenuAccelerator{true, false, false, "o"}));
  // This item has no "enabled" key, so the expectation pins the default; the next item sets it to
  // false explicitly.
  EXPECT_TRUE(file.children[0].enabled);
  EXPECT_FALSE(file.children[1].enabled);
  EXPECT_EQ(file.children[2].kind, MenuNodeKind::kSeparator);
  EXPECT_EQ(file.children[3].children.at(0).label.text, "a_b.md");
  EXPECT_EQ(file.children[4].kind, MenuNodeKind::kCheck);
  EXPECT_TRUE(file.children[4].checked);
  EXPECT_EQ(file.children[5].kind, MenuNodeKind::kPredefined);
  EXPECT_EQ(file.children[5].predefined, PredefinedItem::kQuit);
}

TEST(MenuDescription, ReadsTheAcceleratorsTheMenusShow) {
  // In "Ctrl++" the first plus separates and the second is the key, so splitting at every plus
  // would lose it. Modifiers match in any letter case, and function keys keep their capital F.
  const std::vector<std::tuple<const char*, MenuAccelerator>> cases = {
      {"Ctrl+O", {true, false, false, "o"}},      {"Ctrl+Shift+O", {true, true, false, "o"}},
      {"ctrl+shift+h", {true, true, false, "h"}}, {"Ctrl+=", {true, false, false, "="}},
      {"Ctrl+-", {true, false, false, "-"}},      {"Ctrl++", {true, false, false, "+"}},
      {"Ctrl+0", {true, false, false, "0"}},      {"F5", {false, false, false, "F5"}},
      {"F11", {false, false, false, "F11"}},      {"Alt+F4", {false, false, true, "F4"}},
  };
  for (const auto& [text, expected] : cases) {
    Json node = item("x", "X");
    node["accelerator"] = text;
    const MenuDescription menu = readMenuDescription(kOp, menusOf({submenu("m", "M", {node})}));
    EXPECT_EQ(menu.menus[0].children[0].accelerator, expected) << text;
  }
}

TEST(MenuDescription, RefusesWhatItCannotShowFaithfullyAndSaysWhere) {
  auto withItem = [](Json node) { return menusOf({submenu("m", "M", {std::move(node)})}); };
  auto itemWith = [](const char* key, Json value) {
    Json node = item("x", "X");
    node[key] = std::move(value);
    return node;
  };
  // Wraps the leaf from the inside out: s0 holds it directly and s4 ends up at the top, five
  // submenus in all.
  Json deep = item("leaf", "L");
  for (int level = 0; level < 5; ++level) {
    deep = submenu(("s" + std::to_string(level)).c_str(), "S", {deep});
  }
  // The submenu around these counts as a node too. It is the first, items[0] to items[998] bring
  // the total to 1000, and items[999] is the first one over the limit, which is why the message
  // below names that index.
  Json many = Json::array();
  for (int i = 0; i < 1001; ++i) many.push_back(Json{{"type", "separator"}});

  const std::string at = "调用 menu.set 的菜单描述有误: ";
  // Each row is a case name, the arguments and the expected message. An empty message means that
  // the arguments must be refused but the wording is not pinned, mostly where a neighbouring row
  // already pins the text for the same rule.
  const std::vector<std::tuple<const char*, Json, std::string>> cases = {
      {"no record", Json::array({1}), "调用 menu.set 的参数应为对象"},
      {"no menus", Json::object(), at + "menus 应为列表"},
      {"menus not a list", Json{{"menus", "文件"}}, at + "menus 应为列表"},
      {"an item at the top", menusOf({item("x", "X")}),
       at + "menus[0] 应为子菜单（type \"submenu\"）"},
      {"a node that is no object", withItem(42), at + "menus[0].items[0] 应为对象"},
      {"an unknown type", withItem(Json{{"type", "radio"}, {"id", "x"}, {"label", "X"}}),
       at + "menus[0].items[0] 的 type 应为 \"item\"、\"check\"、\"submenu\"、\"separator\" 或 "
            "\"predefined\""},
      {"an id with a space", withItem(item("file open", "X")),
       at + "menus[0].items[0] 的 id 应为以小写字母开头、只含小写字母、数字和连字符的文本（至多 64 "
            "字节）"},
      {"an id with a dot", withItem(item("win.quit", "X")), ""},
      {"an upper-case id", withItem(item("File", "X")), ""},
      {"an id of 65 bytes", withItem(item(std::string(65, 'a').c_str(), "X")), ""},
      {"an empty label", withItem(item("x", "")),
       at + "menus[0].items[0] 的 label 应为非空文本（至多 512 字节，不含 NUL）"},
      {"a label of only a marker", withItem(item("x", "&")), ""},
      {"a label with NUL",
       withItem(Json{{"type", "item"}, {"id", "x"}, {"label", std::string("a\0b", 3)}}), ""},
      {"a label of 513 bytes", withItem(item("x", std::string(513, 'a').c_str())), ""},
      {"a duplicate id", menusOf({submenu("m", "M", {item("x", "X"), item("x", "Y")})}),
       at + "menus[0].items[1] 的 id \"x\" 重复"},
      {"an unknown modifier", withItem(itemWith("accelerator", "Hyper+O")),
       at + "menus[0].items[0] 的快捷键无法识别: \"Hyper+O\""},
      {"a key name", withItem(itemWith("accelerator", "Ctrl+Escape")), ""},
      {"F25", withItem(itemWith("accelerator", "F25")), ""},
      {"F0", withItem(itemWith("accelerator", "F0")), ""},
      {"an empty accelerator", withItem(itemWith("accelerator", "")), ""},
      {"enabled as text", withItem(itemWith("enabled", "false")),
       at + "menus[0].items[0].enabled 应为布尔值"},
      {"an unknown role", withItem(Json{{"type", "predefined"}, {"role", "paste"}, {"label", "P"}}),
       at + "menus[0].items[0] 的 role 应为 \"quit\"、\"copy\" 或 \"select-all\""},
      {"submenu items not a list",
       menusOf({Json{{"type", "submenu"}, {"id", "m"}, {"label", "M"}}}),
       at + "menus[0].items 应为列表"},
      {"five nested submenus", menusOf({deep}), ""},
      {"more than 1000 nodes", menusOf({submenu("m", "M", many)}),
       at + "menus[0].items[999] 项目过多（至多 1000 项）"},
  };
  for (const auto& [name, args, message] : cases) {
    const std::string refused = refusal(args);
    EXPECT_FALSE(refused.empty()) << name;
    if (!message.empty()) {
      EXPECT_EQ(refused, message) << name;
    }
  }
  // The table only asks that the five-level menu be refused; this makes sure that the reason given
  // is the nesting and not some other rule.
  EXPECT_NE(refusal(menusOf({deep})).find("嵌套过深"), std::string::npos);
}

TEST(MenuDescription, TurnsMnemonicMarkersIntoTheUnderscoreForm) {
  // Columns are the given label, its plain text and its underscore form. A literal underscore is
  // doubled so that it is not taken for a marker, "&&" stands for one ampersand, a trailing "&" is
  // dropped, and only the first marker counts: "&a&b" becomes "_ab".
  const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
      {"文件(&F)", "文件(F)", "文件(_F)"},
      {"a_b.md", "a_b.md", "a__b.md"},
      {"R&&D", "R&D", "R&D"},
      {"&Open && save", "Open & save", "_Open & save"},
      {"trailing&", "trailing", "trailing"},
      {"&a&b", "ab", "_ab"},
  };
  for (const auto& [given, text, underscored] : cases) {
    const MenuDescription menu =
        readMenuDescription(kOp, menusOf({submenu("m", given, Json::array())}));
    EXPECT_EQ(menu.menus[0].label.text, text) << given;
    EXPECT_EQ(underscoreMnemonicLabel(menu.menus[0].label), underscored) << given;
  }
}

TEST(MenuChecks, ReadsIdsWithMarksAndRefusesOthers) {
  const auto checks =
      readMenuChecks("menu.set_checked", Json{{"checks", {{"color-theme-forest", true}}}});
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0], (std::pair<std::string, bool>{"color-theme-forest", true}));
  // In order: checks missing, a list instead of an object, an id with capitals and a space, and a
  // mark that is text instead of a boolean.
  for (const Json& args :
       {Json::object(), Json{{"checks", Json::array()}}, Json{{"checks", {{"Bad Id", true}}}},
        Json{{"checks", {{"view-care-mode", "yes"}}}}}) {
    EXPECT_THROW(readMenuChecks("menu.set_checked", args), ArgumentError) << args.dump();
  }
}

TEST(MenuPlacement, TakesWholeCoordinatesAndCheckedColours) {
  const MenuBarPlacement placement =
      readMenuPlacement("menu.place", Json{{"x", 139.6},
                                           {"y", 0},
                                           {"height", 32},
                                           {"foreground", "rgb(15, 23, 42)"},
                                           {"background", "#f8fafc80"}});
  // 139.6 is rounded to the nearest whole number; cutting off the fraction would give 139.
  EXPECT_EQ(placement.x, 140);
  EXPECT_EQ(placement.height, 32);
  // An rgb() colour carries no alpha, so it reads as fully opaque, 1.
  EXPECT_EQ(placement.foreground, (MenuColor{15, 23, 42, 1}));
  EXPECT_EQ(placement.background.red, 0xf8);
  // The last hex pair is the alpha: 80 is 128, and 128 / 255 is about 0.502. The fraction is
  // compared with a tolerance because it is a floating-point quotient.
  EXPECT_NEAR(placement.background.alpha, 128 / 255.0, 1e-9);
  EXPECT_EQ(readMenuPlacement("menu.place", Json{{"x", 0},
                                                 {"y", 0},
                                                 {"height", 1},
                                                 {"foreground", "#fff"},
                                                 {"background", "rgba(0, 0, 0, 0.5)"}})
                .background,
            (MenuColor{0, 0, 0, 0.5}));

  // A complete set of accepted values. Each row below replaces one key in a copy of it, so a
  // refusal can only come from that key.
  const Json good{
      {"x", 1}, {"y", 1}, {"height", 32}, {"foreground", "#000"}, {"background", "#fff"}};
  // The row that starts with "rgb(1, 2, 3)" shows that the whole text must be a colour, not just
  // its beginning. Channels stop at 255, alpha at 1, and a hex colour of five digits is refused.
  const std::vector<std::tuple<const char*, Json>> bad = {
      {"x", -1},
      {"x", 100001},
      {"y", "0"},
      {"height", nullptr},
      {"foreground", "red"},
      {"foreground", "#12345"},
      {"foreground", "#ggg"},
      {"background", "rgb(1, 2, 3); } * { color: red"},
      {"background", "rgb(256, 0, 0)"},
      {"background", "rgba(0, 0, 0, 2)"},
      {"background", "rgb(1, 2)"},
      {"background", "rgb(1.2.3, 2, 3)"},
      // Numbers the reader cannot read are a wrong colour, never an escaping failure.
      {"foreground", "rgb(.,0,0)"},
      {"foreground", "rgb(0, 0, .)"},
      {"foreground", "rgba(0, 0, 0, .)"},
      {"foreground", "rgb(..,0,0)"},
      {"foreground", "rgb(9999999999999999, 0, 0)"},
      {"background", "url(x)"},
  };
  for (const auto& [key, value] : bad) {
    Json args = good;
    args[key] = value;
    try {
      readMenuPlacement("menu.place", args);
      // Reached only when the reader did not throw. It records the failure and lets the loop go
      // on, so one run reports every value wrongly taken.
      ADD_FAILURE() << key << " = " << value.dump() << " was taken";
    } catch (const ArgumentError& error) {
      // The key must follow the prefix directly, so the message has to blame the field that was
      // replaced; the rest of the wording is left open.
      EXPECT_NE(error.message.find(std::string("menu.place 的菜单描述有误: ") + key),
                std::string::npos)
          << error.message;
    }
  }
}

}  // namespace
}  // namespace lorvane
