#include "core/search/hit_lines.h"

#include <algorithm>
#include <cstring>

#include "core/search/word_chars.h"

namespace lorvane {
namespace {

bool isContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Moves a cut back onto a character boundary.
size_t alignBack(std::string_view text, size_t i, size_t floor) {
  while (i > floor && i < text.size() && isContinuation(text[i])) --i;
  return i;
}

// Counts the line ends in [from, to) and moves `lineStart` past the last of them.
size_t countLineEnds(std::string_view text, size_t from, size_t to, size_t& lineStart) {
  size_t count = 0;
  while (from < to) {
    const void* hit = std::memchr(text.data() + from, '\n', to - from);
    if (hit == nullptr) break;
    ++count;
    from = static_cast<size_t>(static_cast<const char*>(hit) - text.data()) + 1;
    lineStart = from;
  }
  return count;
}

}  // namespace

size_t utf16Length(std::string_view text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++units;
      ++i;
      continue;
    }
    size_t length = 0;
    const char32_t c = decodeAt(text, i, &length);
    units += c > 0xFFFF ? 2 : 1;
    i += length;
  }
  return units;
}

std::vector<HitLine> describeHits(std::string_view text, const std::vector<MatchSpan>& spans) {
  std::vector<HitLine> lines;
  lines.reserve(spans.size());
  size_t line = 1;
  size_t lineStart = 0;
  size_t scanned = 0;  // line ends are counted up to here
  // The UTF-16 column of `columnAt` in its line, so matches on one long line cost one pass.
  size_t columnAt = 0;
  size_t columnUnits = 0;
  constexpr size_t kUnknown = static_cast<size_t>(-1);
  size_t rawLineEnd = kUnknown;  // the line end of the current line, once looked for
  for (const MatchSpan& span : spans) {
    const size_t ends = countLineEnds(text, scanned, span.start, lineStart);
    line += ends;
    scanned = span.start;
    if (ends > 0 || columnAt < lineStart) {
      columnAt = lineStart;
      columnUnits = 0;
    }
    columnUnits += utf16Length(text.substr(columnAt, span.start - columnAt));
    columnAt = span.start;
    if (ends > 0 || rawLineEnd < span.end || rawLineEnd == kUnknown) {
      const char* endHit = static_cast<const char*>(
          std::memchr(text.data() + span.end, '\n', text.size() - span.end));
      rawLineEnd = endHit ? static_cast<size_t>(endHit - text.data()) : text.size();
    }
    size_t lineEnd = rawLineEnd;
    if (lineEnd > lineStart && text[lineEnd - 1] == '\r') --lineEnd;
    const size_t end = std::min(span.end, std::max(lineEnd, span.start));

    const size_t from = span.start - lineStart > kPreviewBytesBefore
                            ? alignBack(text, span.start - kPreviewBytesBefore, lineStart)
                            : lineStart;
    const size_t to = lineEnd - end > kPreviewBytesAfter
                          ? alignBack(text, end + kPreviewBytesAfter, end)
                          : lineEnd;
    HitLine hit;
    hit.line = line;
    hit.column = columnUnits;
    hit.length = utf16Length(text.substr(span.start, end - span.start));
    hit.preview = std::string(text.substr(from, to - from));
    hit.previewStart = utf16Length(text.substr(from, span.start - from));
    lines.push_back(std::move(hit));
  }
  return lines;
}

}  // namespace lorvane
