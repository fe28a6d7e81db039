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

// Written once to the program's error output, followed by the notifier's error text, when a
// notifier stops reading the system's notices: nothing is reported from then on, until the
// page's next sync starts a fresh notifier.
inline constexpr std::string_view kWorkspaceWatchStoppedPrefix = "目录监听已停止: ";
inline constexpr std::string_view kDocumentWatchStoppedPrefix = "文件监听已停止: ";

// Written once per notifier to the error output, followed by the folder, ": " and the
// system's error text, when a folder created below a watched root cannot be watched because
// a limit of the system is reached: its changes go unreported, though the rest keeps going.
inline constexpr std::string_view kNewFolderUnwatchedPrefix =
    "新建的文件夹无法监听（之后不再提示）: ";

inline constexpr std::string_view kWorkspaceChangedEvent = "workspace-fs-changed";
inline constexpr std::string_view kDocumentChangedEvent = "document-fs-changed";

}  // namespace lorvane
