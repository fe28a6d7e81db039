#pragma once

#include <string_view>

#include "core/text/decoded_text.h"

namespace lorvane {

enum class ByteOrder { kLittleEndian, kBigEndian };

// The WHATWG UTF-16LE / UTF-16BE decoder over `bytes` (no byte-order mark handling): an
// unpaired surrogate and an odd trailing byte each become one U+FFFD. Safe from any thread.
DecodedText decodeUtf16(std::string_view bytes, ByteOrder order);

}  // namespace lorvane
