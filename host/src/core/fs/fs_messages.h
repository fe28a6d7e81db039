#pragma once

#include <string_view>

namespace lorvane {

// What the page is told about a path it named. Each is followed by that path, or for a
// failed read by the system's error text. The page shows them as they are, and its tests
// and the host's match them exactly.
inline constexpr std::string_view kPathMissingPrefix = "路径不存在: ";
inline constexpr std::string_view kNotAFilePrefix = "不是有效文件: ";
inline constexpr std::string_view kNotAFileOrFolderPrefix = "不是有效文件或文件夹: ";
inline constexpr std::string_view kReadFailedPrefix = "读取失败: ";

}  // namespace lorvane
