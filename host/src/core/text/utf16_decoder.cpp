#include "core/text/utf16_decoder.h"

#include "core/text/utf8_writer.h"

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
  result.text.reserve(n + n / 2 + 4);
  Utf8Writer out(result.text);
  char32_t leadSurrogate = 0;
  size_t i = 0;
  for (; i + 1 < n; i += 2) {
    const char32_t unit = static_cast<char32_t>(p[i + highByte] << 8 | p[i + 1 - highByte]);
    if (leadSurrogate != 0) {
      const char32_t lead = leadSurrogate;
      leadSurrogate = 0;
      if (isTrailSurrogate(unit)) {
        out.codePoint(0x10000 + ((lead - 0xD800) << 10) + (unit - 0xDC00));
        continue;
      }
      // The unit after an unpaired lead is decoded on its own.
      out.replacement();
      result.hadReplacements = true;
    }
    if (isLeadSurrogate(unit)) {
      leadSurrogate = unit;
    } else if (isTrailSurrogate(unit)) {
      out.replacement();
      result.hadReplacements = true;
    } else {
      out.codePoint(unit);
    }
  }
  // A pending lead surrogate and an odd last byte end the input as one malformed sequence.
  if (leadSurrogate != 0 || i < n) {
    out.replacement();
    result.hadReplacements = true;
  }
  out.finish();
  return result;
}

}  // namespace lorvane
