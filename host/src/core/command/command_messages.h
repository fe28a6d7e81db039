#pragma once

#include <string>
#include <string_view>

namespace lorvane {

// What the command router tells the page. The page shows these as they are, and its tests
// and the host's match them exactly.

inline constexpr std::string_view kUnknownCommandPrefix = "未知命令: ";
// A window command's body threw; followed by the description of what it threw.
inline constexpr std::string_view kCommandFailedPrefix = "命令执行失败: ";
// A task's job threw, by the work it was doing.
inline constexpr std::string_view kScanFailedPrefix = "扫描任务失败: ";
inline constexpr std::string_view kProbeFailedPrefix = "探针任务失败: ";
inline constexpr std::string_view kFindFailedPrefix = "查找任务失败: ";
inline constexpr std::string_view kExportFailedPrefix = "导出任务失败: ";
// What was thrown; followed by its own text in full-width parentheses when it has one.
inline constexpr std::string_view kTaskAborted = "后台任务异常终止";

// Followed by the desktop's own error text.
inline constexpr std::string_view kOpenFailedPrefix = "打开失败: ";

// The argument types the page is told to send; the shell's calls name them too.
inline constexpr std::string_view kStringType = "字符串";
inline constexpr std::string_view kStringListType = "字符串数组";

inline std::string commandArgumentMissing(std::string_view command, std::string_view key) {
  return "命令 " + std::string(command) + " 缺少参数 " + std::string(key);
}

inline std::string commandArgumentOfWrongType(std::string_view command, std::string_view key,
                                              std::string_view expected) {
  return "命令 " + std::string(command) + " 的参数 " + std::string(key) + " 类型错误，应为" +
         std::string(expected);
}

// A path cannot hold a NUL: the system would read it only up to that byte, so the path
// checked and the path used would be two different files.
inline std::string commandArgumentHoldsNul(std::string_view command, std::string_view key) {
  return "命令 " + std::string(command) + " 的参数 " + std::string(key) +
         " 含有 NUL 字符，不是有效路径";
}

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
inline std::string callArgumentHoldsNul(std::string_view operation, std::string_view key) {
  return "调用 " + std::string(operation) + " 的参数 " + std::string(key) +
         " 含有 NUL 字符，不是有效路径";
}
// What a wrong argument of a shell call should have been, besides the types above.
inline constexpr std::string_view kBooleanType = "布尔值";
inline constexpr std::string_view kIntegerType = "整数";
}  // namespace lorvane
