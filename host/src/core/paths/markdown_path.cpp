/*
 * Takes the text after the last dot of the path's final component and compares it with two
 * accepted extensions.
 */
#include "core/paths/markdown_path.h"

#include "core/platform/path_text.h"
#include "core/text/ascii_case.h"
#include "core/text/utf8.h"

namespace lorvane {

bool isMarkdownPath(std::string_view path) {
  const std::string_view name = lastPathComponent(path);
  if (name.empty() || name == "..") return false;
  const size_t dot = name.rfind('.');
  // A dot at position 0 starts no extension, so ".md" is refused.
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view extension = name.substr(dot + 1);
  if (!isValidUtf8(extension)) return false;
  return equalsAsciiFolded(extension, "md") || equalsAsciiFolded(extension, "markdown");
}

}  // namespace lorvane
