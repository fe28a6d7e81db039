#include "core/text/gb18030_decoder.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/text/utf8_writer.h"

namespace lorvane {
namespace {

struct Gb18030Range {
  uint32_t pointer;
  uint32_t codePoint;
};

#include "core/text/gb18030_index.inc"

constexpr uint32_t kTwoByteTrails = 190;
constexpr uint32_t kLastBmpRangePointer = 39419;
constexpr uint32_t kFirstSupplementaryPointer = 189000;
constexpr uint32_t kLastSupplementaryPointer = 1237575;
// The one pointer inside the ranges that the ranges table does not describe.
constexpr uint32_t kPrivateUsePointer = 7457;

bool isLead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}
bool isDigit(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x39;
}

// The code point of a four-byte pointer, or 0 when it names none.
char32_t rangesCodePoint(uint32_t pointer) {
  if ((pointer > kLastBmpRangePointer && pointer < kFirstSupplementaryPointer) ||
      pointer > kLastSupplementaryPointer) {
    return 0;
  }
  if (pointer == kPrivateUsePointer) return 0xE7C7;
  const auto after = std::upper_bound(
      std::begin(kGb18030Ranges), std::end(kGb18030Ranges), pointer,
      [](uint32_t value, const Gb18030Range& range) { return value < range.pointer; });
  const Gb18030Range& range = *std::prev(after);
  return range.codePoint + (pointer - range.pointer);
}

// The code point of a lead and a second byte that is not a digit, or 0 when they name none.
char32_t twoByteCodePoint(unsigned char lead, unsigned char trail) {
  if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return 0;
  const uint32_t offset = trail < 0x7F ? 0x40 : 0x41;
  return kGb18030PointerCodePoints[(lead - 0x81u) * kTwoByteTrails + (trail - offset)];
}

}  // namespace

DecodedText decodeGb18030(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  DecodedText result;
  // Exact for text of ASCII and two-byte characters; only malformed input needs more.
  result.text.reserve(n + n / 2 + 4);
  Utf8Writer out(result.text);
  const auto malformed = [&] {
    out.replacement();
    result.hadReplacements = true;
  };

  size_t i = 0;
  while (i < n) {
    const unsigned char first = p[i];
    if (first < 0x80) {
      out.ascii(first);
      ++i;
      continue;
    }
    if (first == 0x80) {
      out.codePoint(0x20AC);
      ++i;
      continue;
    }
    if (!isLead(first)) {
      malformed();
      ++i;
      continue;
    }
    // A lead that the input ends after, at any depth, is one malformed sequence.
    if (i + 1 >= n) {
      malformed();
      break;
    }
    const unsigned char second = p[i + 1];
    if (!isDigit(second)) {
      const char32_t cp = twoByteCodePoint(first, second);
      if (cp != 0) {
        out.codePoint(cp);
        i += 2;
      } else {
        malformed();
        // An ASCII second byte is not part of the error: it is read again.
        i += second < 0x80 ? 1 : 2;
      }
      continue;
    }
    if (i + 2 >= n) {
      malformed();
      break;
    }
    const unsigned char third = p[i + 2];
    if (!isLead(third)) {
      // The digit and the byte after it are read again.
      malformed();
      ++i;
      continue;
    }
    if (i + 3 >= n) {
      malformed();
      break;
    }
    const unsigned char fourth = p[i + 3];
    if (!isDigit(fourth)) {
      // The digit, the third byte and this one are read again.
      malformed();
      ++i;
      continue;
    }
    const uint32_t pointer =
        (first - 0x81u) * 12600 + (second - 0x30u) * 1260 + (third - 0x81u) * 10 + (fourth - 0x30u);
    const char32_t cp = rangesCodePoint(pointer);
    if (cp != 0) {
      out.codePoint(cp);
    } else {
      malformed();
    }
    i += 4;
  }
  out.finish();
  return result;
}

}  // namespace lorvane
