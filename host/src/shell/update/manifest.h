#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace lorvane::update {

// What the update manifest offers this platform:
// {"version", "notes", "pub_date", "platforms": {"<platform>": {"url", "signature"}}}.
struct ManifestEntry {
  std::string version;
  std::string notes;
  std::string url;
  std::string signature;
};

// The platform key this build looks for, such as "linux-x86_64".
std::string_view platformKey();

// Answers the entry for `platform`, or the message that says what is wrong with the text.
// Whether the version is newer is the caller's question; the version only has to be one.
Result<ManifestEntry> parseManifest(std::string_view text, std::string_view platform);

}  // namespace lorvane::update
