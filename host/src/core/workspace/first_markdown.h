#pragma once

#include <optional>
#include <string>

namespace lorvane {

// The first Markdown file of a breadth-first search below `rootText` (the caller's text, used
// to build the answered path): the folder nearest the top that holds one answers the first of
// its Markdown files by folded path. Nothing when the limits end the search first. Unreadable
// folders are skipped; never fails. Safe from any thread.
std::optional<std::string> findFirstMarkdownBelow(const std::string& rootText);

}  // namespace lorvane
