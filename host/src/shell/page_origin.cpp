#include "shell/page_origin.h"

#include <cctype>
#include <string>

#include "core/text/ascii_case.h"
#include "shell/app_identity.h"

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
  const std::string scheme = lowerScheme(uri);
  if (scheme == "http" || scheme == "https") return NavigationVerdict::OpenExternally;
  return NavigationVerdict::Refuse;
}

bool isOpenableUrl(std::string_view url) {
  const std::string scheme = lowerScheme(url);
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

}  // namespace lorvane
