#pragma once

#include <array>
#include <string_view>

namespace lorvane {

// The only ways a link leaves the reader, by URL scheme (lower case; a URL's scheme is
// folded before it is compared). Everything else a link could name, file:, data:,
// javascript: and the like, would reach the system or replace the page, so it is refused.

// The opener service hands these to the desktop: web pages, mail and telephone.
inline constexpr std::array<std::string_view, 4> kOpenerSchemes = {"http", "https", "mailto",
                                                                   "tel"};

// A main-frame navigation away from the embedded page goes to the default browser only for
// these; the view itself never leaves the page.
inline constexpr std::array<std::string_view, 2> kBrowserSchemes = {"http", "https"};

}  // namespace lorvane
