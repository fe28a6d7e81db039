/*
 * Openings of failure messages; callers append a path or the system's error text.
 */
#pragma once

#include <string_view>

namespace lorvane {

inline constexpr std::string_view kNotAFolderPrefix = "不是有效目录: ";
inline constexpr std::string_view kOpenFolderFailedPrefix = "读取目录失败: ";
inline constexpr std::string_view kReadEntryFailedPrefix = "读取目录项失败: ";

}  // namespace lorvane
