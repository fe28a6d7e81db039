#pragma once

#include <string_view>

namespace lorvane {

// True when `uri` belongs to the embedded page's origin (scheme, host and port exactly).
bool isEmbeddedPageUri(std::string_view uri);

enum class NavigationVerdict {
  Allow,           // stays on the embedded page
  OpenExternally,  // http or https: handed to the default browser, the view stays put
  Refuse,
};

// What the main frame may do with a navigation to `uri`.
NavigationVerdict judgeMainFrameNavigation(std::string_view uri);

// True for a URL the opener service may hand to the desktop (http, https, mailto, tel).
bool isOpenableUrl(std::string_view url);

}  // namespace lorvane
