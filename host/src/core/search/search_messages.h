#pragma once

#include <string_view>

namespace lorvane {

// What the workspace search tells the page. The page shows these as they are.
inline constexpr std::string_view kEmptyQuery = "搜索内容为空";
// Followed by the regular-expression library's own description of the fault.
inline constexpr std::string_view kInvalidRegexPrefix = "正则表达式无效: ";
inline constexpr std::string_view kNoSearchThread = "无法启动搜索线程";
inline constexpr std::string_view kSearchUnavailable = "工作区搜索不可用";

}  // namespace lorvane
