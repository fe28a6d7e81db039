#include "shell/json_depth.h"

#include <limits>

#include "shell/page_message.h"

namespace lorvane {

bool nestsDeeperThan(std::string_view json, size_t limit) {
  // The message measure reads nesting the same way; only its depth bound matters here.
  constexpr size_t kUnbounded = std::numeric_limits<size_t>::max();
  return measureMessage(json, {kUnbounded, limit, kUnbounded}) == MessageShape::TooDeep;
}

}  // namespace lorvane
