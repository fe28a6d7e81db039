#pragma once

#include <string>
#include <string_view>

namespace lorvane {

// WebKit takes the text of a rejection as a C string, so a NUL would end it early and the
// page would be told of a different, shorter path. Each NUL becomes the two characters `\0`,
// which is how the page itself writes one in a string.
std::string withVisibleNuls(std::string_view text);

}  // namespace lorvane
