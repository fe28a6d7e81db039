#pragma once

#include <string_view>

namespace lorvane {

// Folder names that listings, probes and searches never enter: version control, dependency
// caches, editor state and build output. The whole name is compared with ASCII letters
// folded. Applies to sub-folders met while enumerating, never to a folder the caller named.
// Safe from any thread.
bool isIgnoredDirName(std::string_view name);

}  // namespace lorvane
