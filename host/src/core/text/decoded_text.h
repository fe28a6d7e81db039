#pragma once

#include <string>

namespace lorvane {

// Text produced by one of the WHATWG decoders, as UTF-8.
struct DecodedText {
  std::string text;
  // At least one malformed sequence became U+FFFD.
  bool hadReplacements = false;
};

}  // namespace lorvane
