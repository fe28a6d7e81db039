#pragma once

#include <string>
#include <string_view>

#include "core/workspace/dir_reader.h"

namespace lorvane {

// What a probe learnt about a folder: it holds a Markdown file somewhere below (not in an
// ignored folder), it holds none, or the entry budget ran out before it could tell.
enum class MarkdownProbe { Found, None, Undetermined };

// Probes a folder with a fresh PROBE_ENTRY_BUDGET, the folder itself at level 0. A folder
// that cannot be opened answers None; a probe never fails. Safe from any thread.
MarkdownProbe probeForMarkdown(const std::string& folderPath);
// The same for the entry `name` of an open folder.
MarkdownProbe probeChildForMarkdown(const DirReader& parent, std::string_view name);

}  // namespace lorvane
