#pragma once

// The product's identity, built into the program. Its version is programVersion()
// (shell/program_version.h), taken from the tree's VERSION file.
namespace lorvane::identity {

inline constexpr const char* kProductName = "Lorvane";
inline constexpr const char* kDescription = "Lorvane — Markdown reader";
inline constexpr const char* kMaker = "Tessmoor";
inline constexpr const char* kPackageName = "lorvane-desktop";
inline constexpr const char* kIdentifier = "com.tessmoor.lorvane";

// The one window.
inline constexpr const char* kMainWindowLabel = "main";
inline constexpr const char* kMainWindowTitle = "Lorvane";
inline constexpr int kMainWindowWidth = 1100;
inline constexpr int kMainWindowHeight = 720;

// The embedded page's origin; the only sender the host answers.
inline constexpr const char* kPageScheme = "lorvane";
inline constexpr const char* kPageOrigin = "lorvane://localhost";
inline constexpr const char* kPageEntry = "lorvane://localhost/index.html";
inline constexpr const char* kAssetScheme = "asset";

}  // namespace lorvane::identity
