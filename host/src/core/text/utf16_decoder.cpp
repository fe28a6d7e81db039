#include "core/text/utf16_decoder.h"

#include "core/text/utf8_output.h"

namespace lorvane {
namespace {

bool isLeadSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isTrailSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

DecodedText decodeUtf16(std::string_view bytes, ByteOrder order) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  const size_t highByte = order == ByteOrder::kBigEndian ? 0 : 1;
  DecodedText result;
  // Each two-byte unit gives at most three bytes of UTF-8; a pair gives four from four.
  Utf8Output output(result.text, n + n / 2);
  char* out = output.start();
  char* limit = output.limit();
  char32_t leadSurrogate = 0;
  size_t i = 0;
  for (; i + 1 < n; i += 2) {
    // A unit writes two characters at most: a replacement for a pending lead, then itself.
    if (out > limit) {
      out = output.grow(out);
      limit = output.limit();
    }
    const auto unit = static_cast<char32_t>(p[i + highByte] << 8 | p[i + 1 - highByte]);
    if (leadSurrogate != 0) {
      const char32_t lead = leadSurrogate;
      leadSurrogate = 0;
      if (isTrailSurrogate(unit)) {
        out = putUtf8(out, 0x10000 + ((lead - 0xD800) << 10) + (unit - 0xDC00));
        continue;
      }
      // The unit after an unpaired lead is decoded on its own.
      out = putReplacement(out);
      result.hadReplacements = true;
    }
    if (isLeadSurrogate(unit)) {
      leadSurrogate = unit;
    } else if (isTrailSurrogate(unit)) {
      out = putReplacement(out);
      result.hadReplacements = true;
    } else {
      out = putUtf8(out, unit);
    }
  }
  // A pending lead surrogate and an odd last byte end the input as one malformed sequence.
  if (leadSurrogate != 0 || i < n) {
    out = output.grow(out);
    out = putReplacement(out);
    result.hadReplacements = true;
  }
  output.finish(out);
  return result;
}

}  // namespace lorvane
