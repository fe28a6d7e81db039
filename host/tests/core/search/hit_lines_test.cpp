/*
 * Checks how byte spans in a UTF-8 text become line numbers from 1, columns from 0 in UTF-16
 * units, and a preview of the line.
 */
#include "core/search/hit_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvane {
namespace {

// The span is in bytes with its end excluded. The part must occur at or after from, or the offsets
// mean nothing.
MatchSpan spanOf(const std::string& text, const std::string& part, size_t from = 0) {
  const size_t at = text.find(part, from);
  return {at, at + part.size()};
}

TEST(HitLines, LinesAndColumnsAreThoseOfTheTextInUtf16Units) {
  const std::string text = "first\r\n中文 and 😀x match\nno\n\nlast match";
  const std::vector<HitLine> hits =
      describeHits(text, {spanOf(text, "中文"), spanOf(text, "match"), spanOf(text, "match", 30)});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].line, 2u);
  EXPECT_EQ(hits[0].column, 0u);
  EXPECT_EQ(hits[0].length, 2u);
  EXPECT_EQ(hits[0].preview, "中文 and 😀x match");
  // The emoji is two UTF-16 units.
  EXPECT_EQ(hits[1].line, 2u);
  // 中文 is 2 units, " and " 5, the emoji 2 and "x " 2, which puts the match at 11.
  EXPECT_EQ(hits[1].column, 11u);
  EXPECT_EQ(hits[1].previewStart, 11u);
  EXPECT_EQ(hits[2].line, 5u);
  EXPECT_EQ(hits[2].column, 5u);
  EXPECT_EQ(hits[2].preview, "last match");
}

TEST(HitLines, ALongLineIsCutAroundTheMatchOnCharacterBoundaries) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "汉";
  text += "needle";
  for (int i = 0; i < 200; ++i) text += "字";
  const std::vector<HitLine> hits = describeHits(text, {spanOf(text, "needle")});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].column, 200u);
  EXPECT_LE(hits[0].preview.size(), kPreviewBytesBefore + 6 + kPreviewBytesAfter);
  EXPECT_EQ(hits[0].preview.find("needle"), 60u);
  EXPECT_EQ(hits[0].previewStart, 20u);  // 60 bytes of three-byte characters before it
  // After the word come 53 characters of three bytes, 159 bytes in all, so no character is split.
  EXPECT_EQ(utf16Length(hits[0].preview), 20u + 6u + 53u);
}

}  // namespace
}  // namespace lorvane
