#include "core/platform/os_error.h"

#include <cstring>

namespace lorvane {

std::string osErrorText(int code) {
  char buffer[256];
  // The GNU strerror_r may return a static string instead of filling the buffer.
  const char* message = strerror_r(code, buffer, sizeof buffer);
  return std::string(message) + " (os error " + std::to_string(code) + ")";
}

}  // namespace lorvane
