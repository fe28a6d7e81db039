#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lorvane {

// Every Markdown file below `rootText` (the caller's text, used to build each path), sorted
// by path bytes. No ignored folders, no limits: links into folders are followed, except one
// that leads back into a folder the walk is already inside. Returns the page's message on
// the first folder or entry that cannot be read; `out` is then meaningless. Safe from any
// thread.
std::optional<std::string> collectMarkdownFiles(const std::string& rootText,
                                                std::vector<std::string>& out);

}  // namespace lorvane
