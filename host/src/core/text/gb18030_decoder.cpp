#include "core/text/gb18030_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/text/utf8_output.h"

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

// The place of a second byte among the 190 trails of a two-byte character, or -1.
constexpr std::array<int16_t, 256> kTrailIndex = [] {
  std::array<int16_t, 256> index{};
  for (int byte = 0; byte < 256; ++byte) {
    const bool trail = byte >= 0x40 && byte != 0x7F && byte != 0xFF;
    index[byte] = static_cast<int16_t>(!trail ? -1 : byte < 0x7F ? byte - 0x40 : byte - 0x41);
  }
  return index;
}();

// Every two-byte character already in UTF-8 (two or three bytes, then the length), so that the
// common case is one table read and one four-byte store.
struct Utf8Char {
  char bytes[3];
  uint8_t length;
};
static_assert(sizeof(Utf8Char) == 4);

constexpr auto kTwoByteUtf8 = [] {
  std::array<Utf8Char, std::size(kGb18030PointerCodePoints)> table{};
  for (size_t pointer = 0; pointer < table.size(); ++pointer) {
    const uint32_t cp = kGb18030PointerCodePoints[pointer];
    Utf8Char& c = table[pointer];
    if (cp < 0x800) {
      c = {{static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F)), 0}, 2};
    } else {
      c = {{static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
            static_cast<char>(0x80 | (cp & 0x3F))},
           3};
    }
  }
  return table;
}();

// Everything but ASCII, 0x80 and a well-formed two-byte character, at the start of `p`: a
// four-byte character, or a malformed sequence. Answers the code point, or 0 for one U+FFFD;
// `consumed` is how many bytes that took. A byte that ended a sequence early is left to be read
// again, and input that ends inside a sequence is consumed whole as one malformed sequence.
char32_t decodeUncommon(const unsigned char* p, size_t n, size_t& consumed) {
  consumed = n;
  const unsigned char first = p[0];
  if (!isLead(first)) {
    consumed = 1;
    return 0;
  }
  if (n < 2) return 0;
  const unsigned char second = p[1];
  if (!isDigit(second)) {
    // A lead with a second byte that is no trail; an ASCII second byte is read again.
    consumed = second < 0x80 ? 1 : 2;
    return 0;
  }
  if (n < 3) return 0;
  const unsigned char third = p[2];
  if (!isLead(third)) {
    consumed = 1;  // the digit and this byte are read again
    return 0;
  }
  if (n < 4) return 0;
  const unsigned char fourth = p[3];
  if (!isDigit(fourth)) {
    consumed = 1;  // the digit, the third byte and this one are read again
    return 0;
  }
  consumed = 4;
  return rangesCodePoint((first - 0x81u) * 12600 + (second - 0x30u) * 1260 + (third - 0x81u) * 10 +
                         (fourth - 0x30u));
}

}  // namespace

DecodedText decodeGb18030(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  DecodedText result;
  // Exact for text of ASCII and two-byte characters; only malformed input needs more.
  Utf8Output output(result.text, n + n / 2);
  char* out = output.start();
  char* limit = output.limit();

  size_t i = 0;
  while (i < n) {
    if (out > limit) {
      out = output.grow(out);
      limit = output.limit();
    }
    const unsigned char first = p[i];
    if (first < 0x80) {
      *out++ = static_cast<char>(first);
      ++i;
      continue;
    }
    // The common case first: a two-byte character. (All of them map to a code point.)
    if (isLead(first) && i + 1 < n) {
      const int trail = kTrailIndex[p[i + 1]];
      if (trail >= 0) {
        const Utf8Char& c = kTwoByteUtf8[(first - 0x81u) * kTwoByteTrails + trail];
        std::memcpy(out, &c, sizeof c);  // the length byte is overwritten by what follows
        out += c.length;
        i += 2;
        continue;
      }
    }
    if (first == 0x80) {
      out = putUtf8(out, 0x20AC);
      ++i;
      continue;
    }
    size_t consumed;
    const char32_t cp = decodeUncommon(p + i, n - i, consumed);
    if (cp != 0) {
      out = putUtf8(out, cp);
    } else {
      out = putReplacement(out);
      result.hadReplacements = true;
    }
    i += consumed;
  }
  output.finish(out);
  return result;
}

}  // namespace lorvane
