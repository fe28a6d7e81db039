#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::update {

// A version as the update manifest and the program write it: MAJOR.MINOR.PATCH with an
// optional pre-release ("-beta.2") and build note ("+abc", ignored for ordering); a leading
// "v" is allowed.
struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> preRelease;
};

// Nothing for text that is not such a version (missing parts, leading zeros, signs, spaces).
std::optional<Version> parseVersion(std::string_view text);

// Negative, zero or positive as a orders before, with or after b. A pre-release orders
// before its release; its parts compare numerically when both are numbers, numbers before
// words, and a shorter list of equal parts first.
int compareVersions(const Version& a, const Version& b);

}  // namespace lorvane::update
