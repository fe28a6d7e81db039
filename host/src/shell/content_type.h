#pragma once

#include <string_view>

namespace lorvane {

// The MIME type the web view gets for a file, judged by its extension (ASCII case folded).
std::string_view contentTypeForPath(std::string_view path);

}  // namespace lorvane
