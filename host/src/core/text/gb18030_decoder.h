#pragma once

#include <string_view>

#include "core/text/decoded_text.h"

namespace lorvane {

// The WHATWG gb18030 decoder, which is also its GBK decoder: ASCII, 0x80 as U+20AC, two-byte
// GBK, and the four-byte form reaching all of Unicode. Each malformed sequence becomes one
// U+FFFD; a byte that ended a sequence early is decoded again on its own. Safe from any thread.
DecodedText decodeGb18030(std::string_view bytes);

}  // namespace lorvane
