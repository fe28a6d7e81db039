#include "shell/asset_request.h"

namespace lorvane {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return decoded;
}

std::optional<std::string> assetPathFromUri(std::string_view uri) {
  constexpr std::string_view kPrefix = "asset://localhost/";
  if (uri.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  std::string_view encoded = uri.substr(kPrefix.size());
  encoded = encoded.substr(0, encoded.find_first_of("?#"));
  auto path = percentDecode(encoded);
  // A relative path comes from a document opened by a relative path; like every path the
  // host is given, it is read against the process's working directory.
  if (!path || path->empty()) return std::nullopt;
  if (path->find('\0') != std::string::npos) return std::nullopt;
  return path;
}

}  // namespace lorvane
