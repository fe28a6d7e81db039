/*
 * Parses version text into numbers and pre-release parts, and orders two parsed versions. Parsing
 * cuts the text from the right, build note first, then pre-release, then the three core numbers.
 * The comparison relies on what parsing has already refused, above all leading zeros.
 */
#include "shell/update/version_order.h"

#include <algorithm>

namespace lorvane::update {
namespace {

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts "0" but not "01" or empty text, and gives nothing when the value does not fit in 64
// bits.
std::optional<std::uint64_t> number(std::string_view text) {
  if (!allDigits(text) || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so the value cannot wrap. With 1844674407370955161 so far, a next
    // digit 5 gives exactly UINT64_MAX and passes, while 6 is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

bool identifierChars(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// Keeps empty parts, and empty text gives one empty part, so "1..2" and "1.2.3-" are refused by
// the callers' checks.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.push_back(
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

int compareIdentifiers(const std::string& a, const std::string& b) {
  const bool aNumber = allDigits(a);
  const bool bNumber = allDigits(b);
  if (aNumber && bNumber) {
    // Without leading zeros the longer number is the larger: "9" comes before "10", which plain
    // text order would reverse.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
  }
  if (aNumber != bNumber) return aNumber ? -1 : 1;
  return a.compare(b);
}

}  // namespace

std::optional<Version> parseVersion(std::string_view text) {
  if (!text.empty() && (text[0] == 'v' || text[0] == 'V')) text.remove_prefix(1);
  // Cut first because a build note may contain a dash: in "1.0.0+a-b" it must not start a
  // pre-release.
  if (const size_t plus = text.find('+'); plus != std::string_view::npos) {
    for (std::string_view part : split(text.substr(plus + 1), '.')) {
      if (!identifierChars(part)) return std::nullopt;
    }
    text = text.substr(0, plus);
  }
  Version version;
  // Only the first dash separates, so "1.0.0-a-b" has the single part "a-b".
  if (const size_t dash = text.find('-'); dash != std::string_view::npos) {
    for (std::string_view part : split(text.substr(dash + 1), '.')) {
      if (!identifierChars(part) || (allDigits(part) && !number(part))) return std::nullopt;
      version.preRelease.emplace_back(part);
    }
    text = text.substr(0, dash);
  }
  const std::vector<std::string_view> core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  const auto major = number(core[0]);
  const auto minor = number(core[1]);
  const auto patch = number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

int compareVersions(const Version& a, const Version& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  // With equal numbers, 1.0.0 against 1.0.0-beta gives 1, and two plain releases give 0.
  if (a.preRelease.empty() || b.preRelease.empty()) {
    if (a.preRelease.empty() == b.preRelease.empty()) return 0;
    return a.preRelease.empty() ? 1 : -1;
  }
  const size_t common = std::min(a.preRelease.size(), b.preRelease.size());
  for (size_t i = 0; i < common; ++i) {
    const int order = compareIdentifiers(a.preRelease[i], b.preRelease[i]);
    if (order != 0) return order < 0 ? -1 : 1;
  }
  if (a.preRelease.size() == b.preRelease.size()) return 0;
  // All shared parts are equal here, so "beta" comes before "beta.1".
  return a.preRelease.size() < b.preRelease.size() ? -1 : 1;
}

}  // namespace lorvane::update
