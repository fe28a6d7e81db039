/*
 * Feeds manifest texts to the parser for one fixed platform and compares each outcome, entry or
 * error message, as a single string. The table runs from complete manifests through broken JSON to
 * missing or mistyped fields, and each refusal must name its own cause.
 */
#include "shell/update/manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "shell/update/update_messages.h"

namespace lorvane::update {
namespace {

constexpr std::string_view kPlatform = "linux-x86_64";

std::string outcome(const std::string& text) {
  auto parsed = parseManifest(text, kPlatform);
  if (!parsed.ok()) return parsed.error();
  const ManifestEntry& entry = parsed.value();
  return entry.version + "|" + entry.notes + "|" + entry.url + "|" + entry.signature;
}

TEST(Manifest, ReadsTheEntryForThisPlatformOrSaysWhatIsWrong) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // A valid platform entry, spliced into the larger texts; the "}}" after it closes the platforms
  // object and the manifest.
  const std::string entry = R"({"url":"https://h/p.deb","signature":"c2ln"})";
  // The 5000 nested arrays are balanced, so it is their depth that must be refused, with the same
  // message as broken JSON. The cases with a missing or numeric version also have empty platforms,
  // which fixes the order of the checks: the version is reported first. A leading "v" is accepted
  // and kept as written.
  const Case cases[] = {
      {"complete",
       R"({"version":"0.2.0","notes":"a\r\nb","pub_date":"2026-12-01T00:00:00Z","platforms":{"windows-x86_64":{"url":"https://h/w.exe","signature":"dw=="},"linux-x86_64":)" +
           entry + "}}",
       "0.2.0|a\r\nb|https://h/p.deb|c2ln"},
      {"without notes", R"({"version":"v1.0.0","platforms":{"linux-x86_64":)" + entry + "}}",
       "v1.0.0||https://h/p.deb|c2ln"},
      {"not JSON", "<html>maintenance</html>", std::string(kManifestNotJson)},
      {"cut short", R"({"version":"0.2.0","platf)", std::string(kManifestNotJson)},
      {"deeply nested", std::string(5000, '[') + std::string(5000, ']'),
       std::string(kManifestNotJson)},
      {"an array", "[]", std::string(kManifestNotObject)},
      {"no version", R"({"platforms":{}})", manifestFieldMissing("version")},
      {"version a number", R"({"version":2,"platforms":{}})", manifestFieldMissing("version")},
      {"version not one", R"({"version":"latest","platforms":{}})",
       manifestVersionInvalid("latest")},
      {"no platforms", R"({"version":"0.2.0"})", manifestFieldMissing("platforms")},
      {"other platforms only",
       R"({"version":"0.2.0","platforms":{"windows-x86_64":)" + entry + "}}",
       manifestNoPlatform(kPlatform)},
      {"no url", R"({"version":"0.2.0","platforms":{"linux-x86_64":{"signature":"c2ln"}}})",
       manifestFieldMissing("platforms.linux-x86_64.url")},
      {"no signature", R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"https://h"}}})",
       manifestFieldMissing("platforms.linux-x86_64.signature")},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.text), c.expected) << c.name;
}

}  // namespace
}  // namespace lorvane::update
