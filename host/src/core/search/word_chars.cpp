/*
 * Classifies characters for whole-word matching and for choosing a search engine. Everything rests
 * on decodeAt, which turns bytes into code points that are then looked up in the two range tables.
 * An ill-formed byte decodes to U+FFFD, which kNonWord contains, so broken text acts as a word
 * edge.
 */
#include "core/search/word_chars.h"

namespace lorvane {
namespace {

// Both ends are inclusive; a single character is written twice.
struct Range {
  char32_t first;
  char32_t last;
};

// Non-ASCII characters that never join a word: Latin-1 punctuation and signs, general
// punctuation and symbol blocks, and the ideographic scripts with their punctuation.
constexpr Range kNonWord[] = {
    {0x0080, 0x00BF},   {0x00D7, 0x00D7},   {0x00F7, 0x00F7}, {0x2000, 0x2BFF}, {0x2E00, 0x2E7F},
    {0x2E80, 0x31FF},   {0x3200, 0x9FFF},   {0xF900, 0xFAFF}, {0xFE10, 0xFE6F}, {0xFEFF, 0xFEFF},
    {0xFF00, 0xFF0F},   {0xFF1A, 0xFF20},   {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFF0, 0xFFFF},
    {0x1F000, 0x1FAFF}, {0x20000, 0x3FFFF},
};

// Non-ASCII characters without letter case: ideographs, kana, Hangul syllables and the
// punctuation, digits and symbols of the full-width and CJK blocks.
constexpr Range kCaseless[] = {
    {0x2E80, 0x2FDF}, {0x3000, 0x9FFF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},
    {0xFF01, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFFEF}, {0x20000, 0x3FFFF},
};

template <size_t N>
bool inRanges(const Range (&ranges)[N], char32_t c) {
  for (const Range& range : ranges) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

bool isAsciiWordChar(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The code point ending just before `end`.
char32_t decodeBefore(std::string_view text, size_t end) {
  // Steps back over at most three continuation bytes. end must be above 0.
  size_t start = end - 1;
  while (start > 0 && end - start < 4 && isContinuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  size_t length = 0;
  const char32_t c = decodeAt(text, start, &length);
  // The sequence must finish exactly at end. For 41 A9 the walk reaches 41, whose length of 1
  // stops short, so the stray A9 yields U+FFFD.
  return start + length == end ? c : U'\uFFFD';
}

}  // namespace

bool isWordChar(char32_t c) {
  if (c < 0x80) return isAsciiWordChar(c);
  // A non-ASCII character outside the table counts as a word character.
  return !inRanges(kNonWord, c);
}

char32_t decodeAt(std::string_view text, size_t i, size_t* length) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  *length = 1;
  if (lead < 0x80) return lead;
  // Until a whole sequence has been accepted, length stays 1, so callers that step by it always
  // advance, one byte past a bad lead. The mask below keeps the lead's payload bits: 0x1F, 0x0F or
  // 0x07 for two, three or four bytes.
  size_t count = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (count == 0 || i + count > text.size()) return U'\uFFFD';
  char32_t c = lead & (0x7F >> count);
  for (size_t k = 1; k < count; ++k) {
    if (!isContinuation(byte(i + k))) return U'\uFFFD';
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  *length = count;
  return c;
}

bool isWholeWord(std::string_view text, size_t start, size_t end) {
  if (start >= end) return false;
  size_t length = 0;
  const char32_t first = decodeAt(text, start, &length);
  // The start > 0 test must come first, since decodeBefore subtracts one from it. A match that
  // begins with punctuation passes this edge whatever precedes it: "-x" is accepted in "a-x".
  if (start > 0 && isWordChar(first) && isWordChar(decodeBefore(text, start))) return false;
  const char32_t last = decodeBefore(text, end);
  if (end < text.size() && isWordChar(last) && isWordChar(decodeAt(text, end, &length))) {
    return false;
  }
  return true;
}

CaseFolding caseFoldingNeeded(std::string_view query) {
  CaseFolding needed = CaseFolding::kNone;
  for (size_t i = 0; i < query.size();) {
    size_t length = 0;
    const char32_t c = decodeAt(query, i, &length);
    i += length;
    if (c < 0x80) {
      // The scan goes on after an ASCII letter because a later character can still demand
      // kUnicode, as in "aé".
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) needed = CaseFolding::kAsciiOnly;
    } else if (!inRanges(kCaseless, c)) {
      // Characters missing from kCaseless land here even if they have no case, which costs
      // SearchMatcher its byte search but no matches.
      return CaseFolding::kUnicode;
    }
  }
  return needed;
}

}  // namespace lorvane
