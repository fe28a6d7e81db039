/*
 * Sorts URIs by origin and scheme. A main-frame navigation is first tested against the page's own
 * origin, and only a foreign one is looked up in the browser schemes. URLs for the opener are held
 * against a separate list.
 */
#include "shell/page_origin.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string>

#include "core/text/ascii_case.h"
#include "shell/app_identity.h"
#include "shell/link_schemes.h"

namespace lorvane {
namespace {

std::string lowerScheme(std::string_view uri) {
  std::string scheme;
  for (char c : uri) {
    if (c == ':') return scheme;
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    scheme.push_back(asciiLower(c));
  }
  return {};
}

// Only the URI's side is folded, so `schemes` must be in lower case.
bool hasSchemeOf(std::string_view uri, std::span<const std::string_view> schemes) {
  return std::ranges::find(schemes, lowerScheme(uri)) != schemes.end();
}

}  // namespace

bool isEmbeddedPageUri(std::string_view uri) {
  const std::string_view origin = identity::kPageOrigin;
  if (uri.substr(0, origin.size()) != origin) return false;
  // The origin must end exactly here: "lorvane://localhost.evil/" or ":8080" is another one.
  return uri.size() == origin.size() || uri[origin.size()] == '/' || uri[origin.size()] == '?' ||
         uri[origin.size()] == '#';
}

NavigationVerdict judgeMainFrameNavigation(std::string_view uri) {
  if (isEmbeddedPageUri(uri)) return NavigationVerdict::Allow;
  return hasSchemeOf(uri, kBrowserSchemes) ? NavigationVerdict::OpenExternally
                                           : NavigationVerdict::Refuse;
}

bool isOpenableUrl(std::string_view url) {
  return hasSchemeOf(url, kOpenerSchemes);
}

}  // namespace lorvane
