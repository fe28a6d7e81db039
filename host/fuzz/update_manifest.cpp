// The update manifest as a server could send it: an entry or a message, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/update/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)lorvane::update::parseManifest(text, "linux-x86_64");
  return 0;
}
