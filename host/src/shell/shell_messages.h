#pragma once

#include <string>
#include <string_view>

#include "core/command/command_messages.h"

namespace lorvane {

// What the shell tells the page and the user. The page shows the messages as they are, and
// its tests and the host's match them exactly.

inline constexpr std::string_view kFilterListShape =
    "由 {name: 字符串, extensions: 字符串数组} 组成的列表";
inline std::string plainExtensionInsteadOf(std::string_view given) {
  return "不含通配符或路径分隔符的扩展名，而不是 \"" + std::string(given) + "\"";
}
inline constexpr std::string_view kMessageKinds = "\"info\"、\"warning\" 或 \"error\"";
inline constexpr std::string_view kMessageButtonSets = "\"ok\" 或 \"yesNo\"";

// The window menu's description. Each message names the operation, then where in the record
// the fault is ("menus[0].items[3]"), then what is wrong.
inline std::string menuDescriptionWrong(std::string_view operation, std::string_view where,
                                        std::string_view problem) {
  return "调用 " + std::string(operation) + " 的菜单描述有误: " + std::string(where) + " " +
         std::string(problem);
}
inline constexpr std::string_view kMenuNotAnObject = "应为对象";
inline constexpr std::string_view kMenuNotAList = "应为列表";
inline constexpr std::string_view kMenuTopLevelNotSubmenu = "应为子菜单（type \"submenu\"）";
inline constexpr std::string_view kMenuBadType =
    "的 type 应为 \"item\"、\"check\"、\"submenu\"、\"separator\" 或 \"predefined\"";
inline constexpr std::string_view kMenuBadId =
    "的 id 应为以小写字母开头、只含小写字母、数字和连字符的文本（至多 64 字节）";
inline constexpr std::string_view kMenuBadLabel =
    "的 label 应为非空文本（至多 512 字节，不含 NUL）";
inline constexpr std::string_view kMenuBadRole =
    "的 role 应为 \"quit\"、\"copy\" 或 \"select-all\"";
inline constexpr std::string_view kMenuNotBoolean = "应为布尔值";
inline constexpr std::string_view kMenuTooDeep = "嵌套过深（至多 4 层子菜单）";
inline constexpr std::string_view kMenuTooMany = "项目过多（至多 1000 项）";
inline std::string menuDuplicateId(std::string_view id) {
  return "的 id \"" + std::string(id) + "\" 重复";
}
inline std::string menuBadAccelerator(std::string_view text) {
  return "的快捷键无法识别: \"" + std::string(text) + "\"";
}
inline constexpr std::string_view kMenuBadCoordinate = "应为 0 到 100000 之间的整数";
inline constexpr std::string_view kMenuBadColor =
    "应为颜色 #rgb、#rrggbb、#rrggbbaa、rgb(r, g, b) 或 rgba(r, g, b, a)";
// Followed by the ids, joined by "、"; past the first few, by how many there are in all.
inline constexpr std::string_view kMenuNoSuchCheckPrefix = "菜单中没有这些勾选项: ";
inline constexpr size_t kMenuUnknownIdsShown = 10;
inline std::string menuMoreUnknownIds(size_t total) {
  return " 等，共 " + std::to_string(total) + " 项";
}

// Calls refused or not served; each is followed by the operation or the URL.
inline constexpr std::string_view kCallNotPermittedPrefix = "不允许的调用: ";
inline constexpr std::string_view kCallNotProvidedPrefix = "此版本尚未提供: ";
inline constexpr std::string_view kUrlNotOpenablePrefix = "不允许打开此链接: ";
inline constexpr std::string_view kFileDialogOpenPrefix =
    "已有一个文件对话框打开，请先关闭它再调用 ";

// The page's channel to the host.
inline constexpr const char* kReplyNotDeliverable = "结果无法传给页面";
inline constexpr std::string_view kForeignSender = "拒绝: 消息不是来自本应用的页面";
inline constexpr std::string_view kInvalidMessage = "无效的消息";
inline constexpr std::string_view kMessageTooDeep = "消息的参数嵌套过深";
inline constexpr std::string_view kMessageTooLarge = "消息过大（至多 512 MB）";
inline constexpr std::string_view kMessageTooManyKeys =
    "消息的参数中某个对象的键过多（至多 4096 个）";
// Followed by the text of what was thrown.
inline constexpr std::string_view kMessageFailedPrefix = "消息处理失败: ";

// Why the window could not start; printed by the program after its own failure message.
inline constexpr const char* kNoDisplay = "无法连接到图形显示（DISPLAY 未设置或不可用）";
inline constexpr const char* kNoWebView = "无法创建网页视图";
inline constexpr const char* kHandOverFailed = "无法把文件交给已在运行的 Lorvane 窗口";

// The desktop refused to open something without saying why.
inline constexpr const char* kUnknownOpenerError = "未知错误";

// File dialog titles when the page gives none. C strings: GTK takes them as they are.
inline constexpr const char* kOpenFileTitle = "打开文件";
inline constexpr const char* kChooseFolderTitle = "选择文件夹";
inline constexpr const char* kSaveFileTitle = "保存文件";

}  // namespace lorvane
