#pragma once

#include <string_view>

namespace lorvane {

inline constexpr std::string_view kWorkspaceNotifierFailedPrefix = "无法启动目录监听: ";
// Followed by the root's text, then ": " and the notifier's error text.
inline constexpr std::string_view kWorkspaceRootWatchFailedPrefix = "监听失败 ";
inline constexpr std::string_view kDocumentNotifierFailedPrefix = "无法启动文件监听: ";
inline constexpr std::string_view kDocumentWatchFailedPrefix = "监听文件失败: ";
// For a watch state whose lock a failed thread left unusable. A std::mutex cannot be left
// in that state, so no command answers it today; it stays part of the message table.
inline constexpr std::string_view kPoisonedLockMessage =
    "poisoned lock: another task failed inside";

inline constexpr std::string_view kWorkspaceChangedEvent = "workspace-fs-changed";
inline constexpr std::string_view kDocumentChangedEvent = "document-fs-changed";

}  // namespace lorvane
