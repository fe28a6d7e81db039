#include "core/text/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/text/utf8_output.h"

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
// Exact but branchy; the fast scan below hands over to it only near the end of the run.
size_t wellFormedEndExact(const unsigned char* p, size_t n, size_t i) {
  while (i < n) {
    const unsigned char lead = p[i];
    if (lead < 0x80) {
      ++i;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      if (i + 1 >= n || !isContinuation(p[i + 1])) return i;
      i += 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      if (i + 2 >= n) return i;
      const unsigned char second = p[i + 1];
      if (second < secondByteLow(lead) || second > secondByteHigh(lead)) return i;
      if (!isContinuation(p[i + 2])) return i;
      i += 3;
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

// A validating automaton with no branches per byte, for text that mixes ASCII and multi-byte
// characters unpredictably (Chinese prose): a branchy scan mispredicts at every switch. Each
// state is a bit offset into a 64-bit row per byte value, and the row holds the next state for
// every current state, so one step is `state = row[byte] >> state & 63` (a shift-based DFA).
// The error state is 0, so rows default to it and it never leaves.
enum Utf8State : uint32_t {
  kError = 0,
  kAccept = 6,
  kOneMore = 12,    // one continuation byte 80..BF left
  kTwoMore = 18,    // two left
  kThreeMore = 24,  // three left
  kAfterE0 = 30,    // A0..BF, then one more (no overlongs)
  kAfterED = 36,    // 80..9F, then one more (no surrogates)
  kAfterF0 = 42,    // 90..BF, then two more (no overlongs)
  kAfterF4 = 48,    // 80..8F, then two more (nothing past U+10FFFF)
};

constexpr std::array<uint64_t, 256> makeUtf8Transitions() {
  std::array<uint64_t, 256> rows{};
  const auto set = [&rows](int from, int to, Utf8State state, Utf8State next) {
    for (int byte = from; byte <= to; ++byte) rows[byte] |= uint64_t{next} << state;
  };
  set(0x00, 0x7F, kAccept, kAccept);
  set(0xC2, 0xDF, kAccept, kOneMore);
  set(0xE0, 0xE0, kAccept, kAfterE0);
  set(0xE1, 0xEC, kAccept, kTwoMore);
  set(0xED, 0xED, kAccept, kAfterED);
  set(0xEE, 0xEF, kAccept, kTwoMore);
  set(0xF0, 0xF0, kAccept, kAfterF0);
  set(0xF1, 0xF3, kAccept, kThreeMore);
  set(0xF4, 0xF4, kAccept, kAfterF4);
  set(0x80, 0xBF, kOneMore, kAccept);
  set(0x80, 0xBF, kTwoMore, kOneMore);
  set(0x80, 0xBF, kThreeMore, kTwoMore);
  set(0xA0, 0xBF, kAfterE0, kOneMore);
  set(0x80, 0x9F, kAfterED, kOneMore);
  set(0x90, 0xBF, kAfterF0, kTwoMore);
  set(0x80, 0x8F, kAfterF4, kTwoMore);
  return rows;
}

constexpr std::array<uint64_t, 256> kUtf8Transitions = makeUtf8Transitions();

// Where the well-formed run starting at `i` ends, like wellFormedEndExact. Runs the automaton
// a block at a time and looks at its state only between blocks; a block that ends in error (or
// input that ends inside a character) is scanned again exactly from the character it began in.
size_t wellFormedEnd(const unsigned char* p, size_t n, size_t i) {
  constexpr size_t kBlock = 64;
  uint64_t state = kAccept;
  while (i < n) {
    if (state == kAccept) {
      while (i + 8 <= n) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & kHighBits) break;
        i += 8;
      }
    }
    const size_t blockStart = i;
    const uint64_t stateAtStart = state;
    const size_t blockEnd = n - i < kBlock ? n : i + kBlock;
    for (; i < blockEnd; ++i) state = kUtf8Transitions[p[i]] >> state & 63;
    if (state == kError) {
      size_t from = blockStart;
      // Inside a character: its lead is at most three bytes back, and all before it is valid.
      if (stateAtStart != kAccept) {
        do --from;
        while (isContinuation(p[from]));
      }
      return wellFormedEndExact(p, n, from);
    }
  }
  if (state == kAccept) return n;
  size_t from = n;
  do --from;
  while (isContinuation(p[from]));
  return wellFormedEndExact(p, n, from);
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
  Utf8Output output(result.text, n);
  char* out = output.start();
  size_t i = 0;
  while (i < n) {
    // Copy the well-formed run as it is, then replace the ill-formed sequence after it.
    const size_t end = wellFormedEnd(p, n, i);
    out = output.grow(out, end - i);
    std::memcpy(out, p + i, end - i);
    out += end - i;
    if (end == n) break;
    out = putReplacement(out);
    result.hadReplacements = true;
    i = end + illFormedLength(p, n, end);
  }
  output.finish(out);
  return result;
}

std::string toLossyUtf8(std::string_view bytes) {
  return decodeUtf8(bytes).text;
}

}  // namespace lorvane
