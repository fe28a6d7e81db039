/*
 * Checks the text decoders with tables of bytes and expected text: GB18030, UTF-16 in both byte
 * orders, UTF-8 with replacements, and decodeFileText, which chooses among them and names the
 * encoding. Most inputs are written as hex and turned into bytes by hexBytes. Malformed input must
 * never fail outright; it yields replacement characters at exact places, and the decoders'
 * hadReplacements flag says so. The last tests use long inputs to reach block checks and output
 * growth that short cases do not touch.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/file_text.h"
#include "core/text/gb18030_decoder.h"
#include "core/text/hex_bytes.h"
#include "core/text/utf16_decoder.h"
#include "core/text/utf8.h"

namespace lorvane {
namespace {

// "\uFFFD" spelled once, so that expected texts show where each replacement goes.
#define R "\uFFFD"

struct DecodeCase {
  const char* name;
  const char* bytes;  // hex
  // A std::string, not a pointer, because expected text may contain a NUL, as the first GB18030
  // case does.
  std::string text;
  bool replaced;
};

// gtest finds this overload through the namespace and prints the case's name in place of its raw
// bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class Gb18030DecoderTest : public testing::TestWithParam<DecodeCase> {};

// After a bad sequence, an ASCII byte in it is read again as text, while a non-ASCII second byte
// is swallowed: D6 0A gives a replacement and a newline, but D6 FF gives one replacement only.
TEST_P(Gb18030DecoderTest, DecodesLikeTheWhatwgDecoder) {
  const DecodedText decoded = decodeGb18030(hexBytes(GetParam().bytes));
  EXPECT_EQ(decoded.text, GetParam().text);
  EXPECT_EQ(decoded.hadReplacements, GetParam().replaced);
}

// Four bytes form a number: each lead step counts 12600, then 1260, 10 and 1. For 94 39 FC 36 that
// is 19*12600 + 9*1260 + 123*10 + 6 = 251976. The supplementary characters start at 189000, so
// 62976 is left, which added to U+10000 gives U+1F600. The cases around the ends of the ranges
// check that numbers between or past them are replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, Gb18030DecoderTest,
    testing::Values(DecodeCase{"AsciiPassesThrough", "00 23 20 41 7A 0A 7F",
                               std::string("\0# Az\n\x7F", 7), false},
                    DecodeCase{"TwoByteGbk", "D6 D0 CE C4 A1 A3 A1 A1", "中文。\u3000", false},
                    DecodeCase{"TrailBelow7FAndAbove7F", "81 40 81 80 FE FE", "丂亐\uE4C5", false},
                    DecodeCase{"EightyIsEuro", "80 41 80", "€A€", false},
                    DecodeCase{"Gb18030_2022Mappings", "A6 D9 FE 59", "\uFE10\u9FB4", false},
                    DecodeCase{"FourByteFirstPointer", "81 30 81 30", "\u0080", false},
                    DecodeCase{"FourByteInsideARange", "81 30 81 35", "\u0085", false},
                    DecodeCase{"FourByteLastBmp", "84 31 A4 39", "\uFFFF", false},
                    DecodeCase{"FourBytePastBmpRanges", "84 31 A5 30", R, true},
                    DecodeCase{"FourByteBeforeSupplementary", "8F 39 FE 39", R, true},
                    DecodeCase{"FourByteFirstSupplementary", "90 30 81 30", "\U00010000", false},
                    DecodeCase{"FourByteEmoji", "94 39 FC 36", "\U0001F600", false},
                    DecodeCase{"FourByteLastScalar", "E3 32 9A 35", "\U0010FFFF", false},
                    DecodeCase{"FourBytePastLastScalar", "E3 32 9A 36", R, true},
                    DecodeCase{"FourByteHighest", "FE 39 FE 39", R, true},
                    DecodeCase{"FourBytePrivateUseException", "81 35 F4 37", "\uE7C7", false},
                    DecodeCase{"LoneFF", "FF", R, true},
                    DecodeCase{"TruncatedLead", "41 D6", "A" R, true},
                    DecodeCase{"TruncatedAfterDigit", "41 81 30", "A" R, true},
                    DecodeCase{"TruncatedAfterThird", "41 81 30 81", "A" R, true},
                    DecodeCase{"AsciiSecondByteIsReadAgain", "D6 0A D6 7F D6 3F",
                               R "\n" R "\x7F" R "?", true},
                    DecodeCase{"NonAsciiSecondByteIsSwallowed", "D6 FF 41", R "A", true},
                    DecodeCase{"BadThirdByteReadsTheDigitAgain", "D6 30 41", R "0A", true},
                    DecodeCase{"BadFourthByteReadsThreeAgain", "81 30 81 41", R "0\u4E04", true},
                    DecodeCase{"LeadThenLeadReadsTheSecondAsATrail", "D6 D6 D0", "种" R, true}),
    [](const testing::TestParamInfo<DecodeCase>& caseInfo) {
      // gtest wants unique test names made of letters, digits and underscores, so a case's name
      // must keep to these.
      return std::string(caseInfo.param.name);
    });

class Utf16DecoderTest : public testing::TestWithParam<DecodeCase> {};

// The bytes are written little-endian; the big-endian run swaps each pair first, so both
// orders meet every case (the odd last byte stays where it is).
TEST_P(Utf16DecoderTest, DecodesBothByteOrders) {
  const std::string little = hexBytes(GetParam().bytes);
  std::string big = little;
  // Stops before an unpaired last byte: 41 00 42 becomes 00 41 42.
  for (size_t i = 0; i + 1 < big.size(); i += 2) std::swap(big[i], big[i + 1]);
  for (const auto& [bytes, order] :
       {std::pair{little, ByteOrder::kLittleEndian}, std::pair{big, ByteOrder::kBigEndian}}) {
    const DecodedText decoded = decodeUtf16(bytes, order);
    EXPECT_EQ(decoded.text, GetParam().text) << (order == ByteOrder::kBigEndian ? "BE" : "LE");
    EXPECT_EQ(decoded.hadReplacements, GetParam().replaced);
  }
}

// The pair D83D DE00 gives 10000 + 3D*400 + 200 = 1F600, all in hex. A lead without its trail is
// replaced alone and the next unit is read afresh, so a second lead can still begin a good pair. A
// lead followed by an odd byte at the end is one error, not two.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16DecoderTest,
    testing::Values(DecodeCase{"Empty", "", "", false},
                    DecodeCase{"BmpText", "41 00 2D 4E 87 65 0A 00", "A中文\n", false},
                    DecodeCase{"SurrogatePair", "3D D8 00 DE", "\U0001F600", false},
                    DecodeCase{"LoneTrail", "41 00 00 DE 42 00", "A" R "B", true},
                    DecodeCase{"LeadBeforeNonTrailKeepsThatUnit", "3D D8 41 00", R "A", true},
                    DecodeCase{"LeadBeforeLead", "3D D8 3D D8 00 DE", R "\U0001F600", true},
                    DecodeCase{"LeadAtEnd", "41 00 3D D8", "A" R, true},
                    DecodeCase{"OddLastByte", "41 00 42", "A" R, true},
                    DecodeCase{"LeadAndOddByteAtEndAreOneError", "3D D8 42", R, true}),
    [](const testing::TestParamInfo<DecodeCase>& caseInfo) {
      return std::string(caseInfo.param.name);
    });

struct FileTextCase {
  const char* name;
  // Bytes as they are, not hex, so that readable cases can be written as plain text.
  std::string bytes;
  const char* encoding;
  std::string content;
};

void PrintTo(const FileTextCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeFileTextTest : public testing::TestWithParam<FileTextCase> {};

// The label depends on the result as well as on the decoder: "(partial)" is added when something
// had to be replaced.
TEST_P(DecodeFileTextTest, PicksTheDecoderAndLabel) {
  const FileText text = decodeFileText(GetParam().bytes);
  EXPECT_EQ(text.encoding, GetParam().encoding);
  EXPECT_EQ(text.content, GetParam().content);
}

// Valid UTF-8 passes unchanged, even its mark, and is labelled plain "utf-8". With the mark but
// malformed bytes it stays UTF-8, now without the mark in the content. UTF-16 is chosen by its
// mark alone, which is dropped. Whatever is left is read as GBK, even an image header, so the
// caller gets text in every case here.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeFileTextTest,
    testing::Values(
        FileTextCase{"Empty", "", "utf-8", ""},
        FileTextCase{"ValidUtf8IsUntouched", "# 标题\r\n正文\n", "utf-8", "# 标题\r\n正文\n"},
        FileTextCase{"ValidUtf8KeepsItsMark", "\xEF\xBB\xBFok", "utf-8", "\uFEFFok"},
        FileTextCase{"Utf8MarkThenMalformed", hexBytes("EF BB BF 61 FF 62 E4 B8"),
                     "utf-8 (bom) (partial)", "a" R "b" R},
        FileTextCase{"Utf8MarkThenOverlong", hexBytes("EF BB BF E0 80 41"), "utf-8 (bom) (partial)",
                     R R "A"},
        FileTextCase{"Utf16LeMark", hexBytes("FF FE 41 00 2D 4E"), "utf-16le", "A中"},
        FileTextCase{"Utf16LeMarkAlone", hexBytes("FF FE"), "utf-16le", ""},
        FileTextCase{"Utf16LeOdd", hexBytes("FF FE 41 00 42"), "utf-16le (partial)", "A" R},
        FileTextCase{"Utf16BeMark", hexBytes("FE FF 00 41 4E 2D"), "utf-16be", "A中"},
        FileTextCase{"Utf16BeUnpaired", hexBytes("FE FF D8 3D 00 41"), "utf-16be (partial)", R "A"},
        FileTextCase{"Gbk", hexBytes("23 20 D6 D0 CE C4 0A"), "gbk", "# 中文\n"},
        FileTextCase{"HalfAUtf8MarkIsGbk", hexBytes("EF BB"), "gbk", "锘"},
        FileTextCase{"LoneFF", hexBytes("FF"), "gbk (partial)", R},
        FileTextCase{"ImageHeader", hexBytes("89 50 4E 47 0D 0A 1A 0A 00 00 00 0D FF"),
                     "gbk (partial)", "塒NG\r\n\x1A\n" + std::string(3, '\0') + "\r" R}),
    [](const testing::TestParamInfo<FileTextCase>& caseInfo) {
      return std::string(caseInfo.param.name);
    });

// A replacement covers the longest start of a character that could still have become valid. F0 9F
// 98 is such a start and gives one. ED cannot be followed by A0, nor F4 by 90, so those bytes fail
// one by one: three, four and the stray 80 make the eight after the "A".
TEST(Utf8Test, ReplacesEachMaximalSubpartOnce) {
  // Truncated 4-byte, surrogate, beyond U+10FFFF, stray continuation, then a good character.
  EXPECT_EQ(toLossyUtf8(hexBytes("F0 9F 98 41 ED A0 80 F4 90 80 80 80 C3 A9")),
            R "A" R R R R R R R R "é");
  EXPECT_FALSE(isValidUtf8(hexBytes("ED A0 80")));
  // An overlong spelling of "/", which has to be refused although its bits add up to a character.
  EXPECT_FALSE(isValidUtf8(hexBytes("C0 AF")));
  // The edges that must pass: the last scalar value, U+10FFFF, and the smallest characters of
  // three and of two bytes.
  EXPECT_TRUE(isValidUtf8(hexBytes("F4 8F BF BF E0 A0 80 C2 80")));
}

// Long runs are checked a block at a time; errors must still be found where they are when a
// block boundary falls inside a character, and when the text ends inside one.
TEST(Utf8Test, FindsErrorsAcrossLongRuns) {
  std::string run;
  for (int i = 0; i < 30; ++i) run += "中";  // 90 bytes: the 64-byte boundary cuts a character
  // In 180 bytes the boundary at 64 falls after a character's first byte and the one at 128 after
  // its second, so both kinds of cut are met.
  EXPECT_TRUE(isValidUtf8(run + run));
  // The cut-off character gives one replacement, and the lead byte after it must not be swallowed.
  EXPECT_EQ(toLossyUtf8(run + hexBytes("E4 B8") + run), run + R + run);
  EXPECT_EQ(toLossyUtf8(run + run + hexBytes("E4 B8")), run + run + R);
  // The bad byte is at offset 100, beyond the first 64-byte block, after a run of pure ASCII.
  EXPECT_EQ(toLossyUtf8(std::string(100, 'a') + hexBytes("80") + run),
            std::string(100, 'a') + R + run);
  EXPECT_FALSE(isValidUtf8(run + run + hexBytes("F0 9F 98")));
}

// Outputs longer than the decoders' first estimate (1.5 bytes per input byte), over several of
// the windows in which the output is lengthened.
TEST(DecoderOutputTest, GrowsPastItsEstimate) {
  const size_t count = 3 << 20;
  std::string euros;
  std::string replacements;
  std::string hanzi;
  for (size_t i = 0; i < count; ++i) {
    euros += "€";
    replacements += R;
    hanzi += "中";
  }
  // One byte becomes three here and in the next check, twice what the estimate allows for.
  EXPECT_EQ(decodeGb18030(std::string(count, '\x80')).text, euros);
  EXPECT_EQ(decodeUtf8(std::string(count, '\xFF')).text, replacements);
  std::string utf16;
  for (size_t i = 0; i < count; ++i) utf16 += hexBytes("2D 4E");
  // Two bytes becoming three match the estimate exactly; the odd byte at the end adds a
  // replacement of three bytes and takes the output past it.
  EXPECT_EQ(decodeUtf16(utf16 + "\x41", ByteOrder::kLittleEndian).text, hanzi + R);
}

#undef R

}  // namespace
}  // namespace lorvane
