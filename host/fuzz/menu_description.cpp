// The window menu's description, checks and placement (with its key and colour parsers),
// read from any JSON the page could send: each answers or refuses with ArgumentError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/command/call_args.h"
#include "shell/native_menu.h"
#include "shell/page_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (lorvane::measureMessage(text, {}) != lorvane::MessageShape::Within) return 0;
  const std::optional<lorvane::Json> args = lorvane::parseMessage(text);
  if (!args) return 0;
  try {
    lorvane::readMenuDescription("menu.set", *args);
  } catch (const lorvane::ArgumentError&) {
  }
  try {
    lorvane::readMenuChecks("menu.set_checked", *args);
  } catch (const lorvane::ArgumentError&) {
  }
  try {
    lorvane::readMenuPlacement("menu.place", *args);
  } catch (const lorvane::ArgumentError&) {
  }
  return 0;
}
