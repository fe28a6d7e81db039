#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/search_matcher.h"

namespace lorvane {

// A match as the page shows it. Positions count UTF-16 units, as the page's strings do.
struct HitLine {
  size_t line;          // 1-based line of the decoded text
  size_t column;        // where the match starts in its line
  size_t length;        // the match's length
  std::string preview;  // the line, or the part of a long line around the match
  size_t previewStart;  // where the match starts in `preview`
};

// The longest preview: enough for a wide panel, without sending a minified megabyte line.
inline constexpr size_t kPreviewBytesBefore = 60;
inline constexpr size_t kPreviewBytesAfter = 160;

// Turns `spans` (in order, from `text`) into lines; one pass over the text up to the last
// match. Any thread.
std::vector<HitLine> describeHits(std::string_view text, const std::vector<MatchSpan>& spans);

// UTF-16 units needed for the UTF-8 text `text` (an ill-formed byte counts as one U+FFFD).
size_t utf16Length(std::string_view text);

}  // namespace lorvane
