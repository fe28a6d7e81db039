// The shell's argument reader over any argument record: each read answers a value within
// its bounds or refuses with ArgumentError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/command/call_args.h"
#include "shell/page_message.h"
#include "shell/shell_limits.h"

namespace {

template <typename Read>
void tryRead(Read read) {
  try {
    read();
  } catch (const lorvane::ArgumentError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Two bytes choose the integer bounds, of either sign.
  const std::int64_t min = static_cast<std::int8_t>(data[0]);
  const std::int64_t max = static_cast<std::int8_t>(data[1]);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  if (lorvane::measureMessage(text, {}) != lorvane::MessageShape::Within) return 0;
  const std::optional<lorvane::Json> args = lorvane::parseMessage(text);
  if (!args) return 0;
  try {
    const lorvane::CallArgs reader(lorvane::Caller::Shell, "op", *args);
    tryRead([&] {
      const std::int64_t n = reader.integer("n", min, max);
      if (n < min || n > max) std::abort();
    });
    tryRead([&] {
      if (reader.string("s", 8).size() > 8) std::abort();
    });
    tryRead([&] {
      if (reader.path("p").find('\0') != std::string::npos) std::abort();
    });
    tryRead([&] { reader.boolean("b"); });
    tryRead([&] { reader.optionalString("o"); });
    tryRead([&] { reader.optionalBoolean("q", true); });
  } catch (const lorvane::ArgumentError&) {
  }
  return 0;
}
