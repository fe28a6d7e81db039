/*
 * Picks a MIME type from the text after the last dot of a path's final component, falling back to
 * the general binary type when there is no match.
 */
#include "shell/content_type.h"

#include <array>
#include <string>
#include <utility>

#include "core/platform/path_text.h"
#include "core/text/ascii_case.h"

namespace lorvane {
namespace {

// Keys are lower case without a dot, because only the path's extension is folded. Keep the array
// size equal to the rows: a spare slot would hold an empty key, which a name ending in a dot would
// match.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kTypes{{
    {"html", "text/html; charset=utf-8"},
    {"htm", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"avif", "image/avif"},
    {"bmp", "image/bmp"},
    {"ico", "image/x-icon"},
    {"svg", "image/svg+xml"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"txt", "text/plain; charset=utf-8"},
    {"md", "text/markdown; charset=utf-8"},
    {"pdf", "application/pdf"},
}};

}  // namespace

std::string_view contentTypeForPath(std::string_view path) {
  const std::string_view name = lastPathComponent(path);
  const size_t dot = name.rfind('.');
  // A name whose only dot comes first, such as ".md", counts as having no extension.
  if (dot == std::string_view::npos || dot == 0) return "application/octet-stream";
  const std::string extension = asciiFolded(name.substr(dot + 1));
  for (const auto& [known, type] : kTypes) {
    if (known == extension) return type;
  }
  return "application/octet-stream";
}

}  // namespace lorvane
