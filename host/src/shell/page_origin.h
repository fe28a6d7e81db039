#pragma once

#include <string_view>

namespace lorvane {

// True when `uri` belongs to the embedded page's origin (scheme, host and port exactly).
bool isEmbeddedPageUri(std::string_view uri);

enum class NavigationVerdict {
  Allow,           // stays on the embedded page
  OpenExternally,  // a browser scheme (link_schemes.h): handed to the default browser
  Refuse,
};

// What the main frame may do with a navigation to `uri`.
NavigationVerdict judgeMainFrameNavigation(std::string_view uri);

// True for a URL the opener service may hand to the desktop (link_schemes.h).
bool isOpenableUrl(std::string_view url);

}  // namespace lorvane
