#include "core/text/utf8.h"

#include <cstdint>

namespace lorvane {
namespace {

// Length of the well-formed sequence starting at `i`, or 0 with `consumed` set to the length
// of the maximal ill-formed subpart to replace.
size_t wellFormedLength(const unsigned char* p, size_t n, size_t i, size_t& consumed) {
  const unsigned char lead = p[i];
  if (lead < 0x80) return 1;
  size_t need = 0;
  unsigned char lower = 0x80, upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    consumed = 1;
    return 0;
  }
  size_t j = 1;
  for (; j <= need; ++j) {
    if (i + j >= n) break;
    const unsigned char c = p[i + j];
    if (c < lower || c > upper) break;
    lower = 0x80;
    upper = 0xBF;
  }
  if (j > need) return need + 1;
  consumed = j;
  return 0;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    // Skip ASCII eight bytes at a time; most documents are mostly ASCII.
    while (i + 8 <= n) {
      uint64_t word;
      __builtin_memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    size_t consumed = 0;
    const size_t len = wellFormedLength(p, n, i, consumed);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string toLossyUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  std::string out;
  out.reserve(n);
  size_t i = 0;
  while (i < n) {
    size_t consumed = 0;
    const size_t len = wellFormedLength(p, n, i, consumed);
    if (len > 0) {
      out.append(bytes.substr(i, len));
      i += len;
    } else {
      out.append("\xEF\xBF\xBD");
      i += consumed;
    }
  }
  return out;
}

}  // namespace lorvane
