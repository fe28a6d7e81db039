/*
 * Parses version strings and compares them, covering strict order, equality and refusal. The
 * comparison gives a negative, zero or positive number, and pairs that must differ are compared
 * both ways round, so that an answer right in one direction only is caught.
 */
#include "shell/update/version_order.h"

#include <gtest/gtest.h>

namespace lorvane::update {
namespace {

struct Ordered {
  const char* lower;
  const char* higher;
};

// Each pair in order, lower first; the update check offers `higher` to a program at `lower`.
TEST(VersionOrder, OrdersReleasesAndPreReleases) {
  // Numeric parts compare as numbers, so 9 comes before 11 and alpha.2 before alpha.10. A numeric
  // pre-release part ranks below a word, and a pre-release below its release. The last pair uses
  // 2^64 - 1, the largest 64-bit number.
  const Ordered cases[] = {
      {"0.1.11", "0.2.0"},
      {"0.1.9", "0.1.11"},
      {"0.1.11", "0.1.12"},
      {"0.9.99", "1.0.0"},
      {"1.0.0-beta", "1.0.0"},
      {"1.0.0-alpha", "1.0.0-alpha.1"},
      {"1.0.0-alpha.2", "1.0.0-alpha.10"},
      {"1.0.0-1", "1.0.0-alpha"},
      {"1.0.0-alpha", "1.0.0-beta"},
      {"1.0.0-rc.1", "1.0.0"},
      {"0.1.11", "18446744073709551615.0.0"},
  };
  for (const Ordered& pair : cases) {
    const auto lower = parseVersion(pair.lower);
    const auto higher = parseVersion(pair.higher);
    ASSERT_TRUE(lower && higher) << pair.lower << " / " << pair.higher;
    EXPECT_LT(compareVersions(*lower, *higher), 0) << pair.lower << " < " << pair.higher;
    EXPECT_GT(compareVersions(*higher, *lower), 0) << pair.higher << " > " << pair.lower;
  }
}

TEST(VersionOrder, TreatsSpellingsOfOneVersionAsEqual) {
  // The two fields are just two spellings here, with neither one higher: a leading "v" and
  // anything after "+" do not count.
  const Ordered cases[] = {
      {"0.1.11", "v0.1.11"}, {"1.0.0+build.7", "1.0.0"}, {"1.0.0-rc.1+x", "1.0.0-rc.1"}};
  for (const Ordered& pair : cases) {
    const auto a = parseVersion(pair.lower);
    const auto b = parseVersion(pair.higher);
    ASSERT_TRUE(a && b) << pair.lower << " / " << pair.higher;
    EXPECT_EQ(compareVersions(*a, *b), 0) << pair.lower << " = " << pair.higher;
  }
}

TEST(VersionOrder, RefusesWhatIsNotAVersion) {
  // 18446744073709551616 is 2^64, one more than the largest part accepted above, and must be
  // refused rather than wrap to 0. Leading zeros are refused in pre-release numbers as well.
  const char* cases[] = {"",       "1.2",    "1.2.3.4", "01.2.3",   "1.02.3",
                         "1.2.x",  " 1.2.3", "1.2.3 ",  "1.2.3-",   "1.2.3-a..b",
                         "-1.2.3", "1.2.3+", "+1.2.3",  "1.2.3-01", "18446744073709551616.0.0",
                         "v",      "1..3",   "1.2.3-é"};
  for (const char* text : cases) EXPECT_FALSE(parseVersion(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace lorvane::update
