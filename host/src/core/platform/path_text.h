#pragma once

#include <string>
#include <string_view>

namespace lorvane {

// The platform's preferred separator when the host builds a path.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True for every character the platform reads as a separator.
bool isPathSeparator(char c);

// How much of `path` is a prefix that names no component: a drive ("C:") or a share
// ("\\server\share") on Windows; nothing on POSIX.
size_t pathPrefixLength(std::string_view path);

// `folder` joined with `name` by one separator, unless `folder` already ends with one. The
// folder text is kept exactly as the caller wrote it.
std::string joinPath(std::string_view folder, std::string_view name);

// The last component, ignoring trailing separators; empty for a root or an empty path.
std::string_view lastPathComponent(std::string_view path);

// The components of a path, repeated separators ignored. Used where two paths are compared
// component by component.
std::string pathComponentsKey(std::string_view path);

}  // namespace lorvane
