#pragma once

#include <string>
#include <string_view>

namespace lorvane {

// What the shell tells the page and the user. The page shows the messages as they are, and
// its tests and the host's match them exactly.

// Arguments of a call to the shell's services.
inline std::string callArgumentsNotAnObject(std::string_view operation) {
  return "调用 " + std::string(operation) + " 的参数应为对象";
}
inline std::string callArgumentMissing(std::string_view operation, std::string_view key) {
  return "调用 " + std::string(operation) + " 缺少参数 " + std::string(key);
}
inline std::string callArgumentNotA(std::string_view operation, std::string_view key,
                                    std::string_view expected) {
  return "调用 " + std::string(operation) + " 的参数 " + std::string(key) + " 应为" +
         std::string(expected);
}
inline std::string callArgumentTooLong(std::string_view operation, std::string_view key) {
  return "调用 " + std::string(operation) + " 的参数 " + std::string(key) + " 过长";
}
// What a wrong argument should have been, besides the types the commands name.
inline constexpr std::string_view kBooleanType = "布尔值";
inline constexpr std::string_view kIntegerType = "整数";
inline constexpr std::string_view kFilterListShape =
    "由 {name: 字符串, extensions: 字符串数组} 组成的列表";
inline std::string plainExtensionInsteadOf(std::string_view given) {
  return "不含通配符或路径分隔符的扩展名，而不是 \"" + std::string(given) + "\"";
}
inline constexpr std::string_view kMessageKinds = "\"info\"、\"warning\" 或 \"error\"";
inline constexpr std::string_view kMessageButtonSets = "\"ok\" 或 \"yesNo\"";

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
// Followed by the text of what was thrown.
inline constexpr std::string_view kMessageFailedPrefix = "消息处理失败: ";

// Why the window could not start; printed by the program after its own failure message.
inline constexpr const char* kNoDisplay = "无法连接到图形显示（DISPLAY 未设置或不可用）";
inline constexpr const char* kNoWebView = "无法创建网页视图";

// The desktop refused to open something without saying why.
inline constexpr const char* kUnknownOpenerError = "未知错误";

// File dialog titles when the page gives none. C strings: GTK takes them as they are.
inline constexpr const char* kOpenFileTitle = "打开文件";
inline constexpr const char* kChooseFolderTitle = "选择文件夹";
inline constexpr const char* kSaveFileTitle = "保存文件";

}  // namespace lorvane
