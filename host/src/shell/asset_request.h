#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lorvane {

// The local path an asset URL names ("asset://localhost/" plus the percent-encoded path), or
// nothing when the URL is malformed, names another host, or decodes to nothing or to a NUL
// byte. Query and fragment are not part of the path.
std::optional<std::string> assetPathFromUri(std::string_view uri);

// Percent-decodes `text`; nothing when a "%" is not followed by two hex digits.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace lorvane
