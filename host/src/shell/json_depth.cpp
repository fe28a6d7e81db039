/*
 * Counts open brackets in one pass, tracking strings and escapes, and stops at the first bracket
 * past the limit.
 */
#include "shell/json_depth.h"

namespace lorvane {

bool nestsDeeperThan(std::string_view json, size_t limit) {
  size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : json) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closer at depth 0 is skipped, since the unsigned count would wrap.
      --depth;
    }
  }
  return false;
}

}  // namespace lorvane
