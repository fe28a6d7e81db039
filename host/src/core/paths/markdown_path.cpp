#include "core/paths/markdown_path.h"

#include "core/platform/path_text.h"
#include "core/text/utf8.h"

namespace lorvane {
namespace {

bool equalsFolded(std::string_view text, std::string_view lowerAscii) {
  if (text.size() != lowerAscii.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerAscii[i]) return false;
  }
  return true;
}

}  // namespace

bool isMarkdownPath(std::string_view path) {
  const std::string_view name = lastPathComponent(path);
  if (name.empty() || name == "..") return false;
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view extension = name.substr(dot + 1);
  if (!isValidUtf8(extension)) return false;
  return equalsFolded(extension, "md") || equalsFolded(extension, "markdown");
}

}  // namespace lorvane
