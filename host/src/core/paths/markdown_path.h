#pragma once

#include <string_view>

namespace lorvane {

// True when the last component of `path` has the extension md or markdown (ASCII case
// folded). Judges the name only; the file need not exist.
bool isMarkdownPath(std::string_view path);

}  // namespace lorvane
