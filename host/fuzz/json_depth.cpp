// The scan that runs before any parse agrees with the parser on text it accepts, and the
// linear parser builds exactly what the library's own parser builds.
#include "shell/json_depth.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/page_message.h"

namespace {

size_t depthOf(const lorvane::Json& value) {
  size_t deepest = 0;
  if (value.is_structured()) {
    for (const auto& item : value) deepest = std::max(deepest, depthOf(item));
    return deepest + 1;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr size_t kLimit = 16;
  if (lorvane::nestsDeeperThan(text, kLimit)) return 0;
  const std::optional<lorvane::Json> parsed = lorvane::parseMessage(text);
  const lorvane::Json reference = lorvane::Json::parse(text, nullptr, false);
  if (parsed.has_value() == reference.is_discarded()) std::abort();
  if (!parsed) return 0;
  if (parsed->dump() != reference.dump()) std::abort();
  if (depthOf(*parsed) > kLimit) std::abort();
  return 0;
}
