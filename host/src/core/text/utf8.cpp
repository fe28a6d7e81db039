#include "core/text/utf8.h"

#include <cstdint>
#include <cstring>

#include "core/text/utf8_writer.h"

namespace lorvane {
namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The allowed range of the byte after `lead`: the Unicode table of well-formed sequences,
// which rules out overlongs (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
unsigned char secondByteLow(unsigned char lead) {
  return lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
}
unsigned char secondByteHigh(unsigned char lead) {
  return lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
}

// Where the well-formed run starting at `i` ends: `n`, or the start of an ill-formed sequence.
// Most documents are ASCII with runs of two- and three-byte characters, so those go first.
size_t wellFormedEnd(const unsigned char* p, size_t n, size_t i) {
  while (i < n) {
    const unsigned char lead = p[i];
    if (lead < 0x80) {
      ++i;
      while (i + 8 <= n) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & kHighBits) break;
        i += 8;
      }
      continue;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
      if (i + 2 >= n) return i;
      const unsigned char second = p[i + 1];
      if (second < secondByteLow(lead) || second > secondByteHigh(lead)) return i;
      if (!isContinuation(p[i + 2])) return i;
      i += 3;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      if (i + 1 >= n || !isContinuation(p[i + 1])) return i;
      i += 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      if (i + 3 >= n) return i;
      const unsigned char second = p[i + 1];
      if (second < secondByteLow(lead) || second > secondByteHigh(lead)) return i;
      if (!isContinuation(p[i + 2]) || !isContinuation(p[i + 3])) return i;
      i += 4;
    } else {
      return i;
    }
  }
  return n;
}

// Length of the maximal subpart of an ill-formed sequence at `i`: the bytes that one U+FFFD
// stands for. At least 1.
size_t illFormedLength(const unsigned char* p, size_t n, size_t i) {
  const unsigned char lead = p[i];
  size_t need;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
  } else {
    return 1;
  }
  unsigned char low = secondByteLow(lead);
  unsigned char high = secondByteHigh(lead);
  size_t length = 1;
  while (length <= need && i + length < n) {
    const unsigned char c = p[i + length];
    if (c < low || c > high) break;
    low = 0x80;
    high = 0xBF;
    ++length;
  }
  return length;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  return wellFormedEnd(p, bytes.size(), 0) == bytes.size();
}

DecodedText decodeUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  DecodedText result;
  result.text.reserve(n + 16);
  Utf8Writer out(result.text);
  size_t i = 0;
  while (i < n) {
    const size_t end = wellFormedEnd(p, n, i);
    out.utf8(bytes.data() + i, end - i);
    if (end == n) break;
    out.replacement();
    result.hadReplacements = true;
    i = end + illFormedLength(p, n, end);
  }
  out.finish();
  return result;
}

std::string toLossyUtf8(std::string_view bytes) {
  return decodeUtf8(bytes).text;
}

}  // namespace lorvane
