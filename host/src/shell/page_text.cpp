/*
 * Copies text byte for byte except for NULs, so "a", NUL, "b" comes out as four characters.
 */
#include "shell/page_text.h"

namespace lorvane {

std::string withVisibleNuls(std::string_view text) {
  std::string visible;
  visible.reserve(text.size());
  for (const char c : text) {
    if (c == '\0') {
      visible += "\\0";
    } else {
      visible += c;
    }
  }
  return visible;
}

}  // namespace lorvane
