#pragma once

#include <string>
#include <string_view>

#include "core/text/decoded_text.h"

namespace lorvane {

// True when `bytes` is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
// Safe from any thread, as is everything here.
bool isValidUtf8(std::string_view bytes);

// `bytes` as UTF-8 text, each ill-formed sequence replaced by one U+FFFD the way the WHATWG
// UTF-8 decoder does it (maximal subparts). Valid input comes back unchanged.
std::string toLossyUtf8(std::string_view bytes);

// The same decoding, also telling whether anything was replaced.
DecodedText decodeUtf8(std::string_view bytes);

}  // namespace lorvane
