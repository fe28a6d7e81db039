/*
 * Builds the updater's settings from values compiled into the program, afresh on each call. Builds
 * with LORVANE_TEST_SWITCHES then let environment variables replace the endpoint, the key and the
 * stall time.
 */
#include "shell/update/update_settings.h"

#include <cstdlib>
#include <cstring>

#include "shell/program_version.h"
#include "shell/update/manifest.h"

namespace lorvane::update {
namespace {

constexpr const char* kEndpoint = "https://tessmoor.studio/downloads/lorvane-latest.json";
constexpr const char* kPublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXk6IEM3MUE1NTRCOTRBRUJBRjUKUldUMXVxNlVTMVVh"
    "eC9KTldKZ0QvNVNScm11TFVLVzdSSEI0MUpNUHh2T0tIdk5qekNSbCtHVnAK";

constexpr std::uint64_t kMaxManifestBytes = 64 * 1024;
constexpr std::uint64_t kMaxPackageBytes = 256ull * 1024 * 1024;

#ifdef LORVANE_TEST_SWITCHES
const char* testValue(const char* name) {
  // Overrides count only while LORVANE_AUTOMATION is exactly "1"; an empty value is treated as
  // unset.
  const char* automation = std::getenv("LORVANE_AUTOMATION");
  if (!automation || std::strcmp(automation, "1") != 0) return nullptr;
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}
#endif

}  // namespace

UpdateSettings updateSettings() {
  UpdateSettings settings;
  settings.endpoint = kEndpoint;
  settings.publicKey = kPublicKey;
  settings.currentVersion = std::string(programVersion());
  settings.platform = std::string(platformKey());
  settings.manifestLimits.maxBytes = kMaxManifestBytes;
  // The package limits keep 0, no total bound, so a slow but steady download may finish; the stall
  // limit still ends a dead one.
  settings.manifestLimits.totalSeconds = 60;
  settings.packageLimits.maxBytes = kMaxPackageBytes;
#ifdef LORVANE_TEST_SWITCHES
  if (const char* endpoint = testValue("LORVANE_TEST_UPDATE_ENDPOINT")) {
    // Both limits admit plain http, because a manifest from a test server may name a package on it
    // too.
    settings.endpoint = endpoint;
    settings.manifestLimits.allowPlainHttp = true;
    settings.packageLimits.allowPlainHttp = true;
  }
  if (const char* key = testValue("LORVANE_TEST_UPDATE_PUBKEY")) settings.publicKey = key;
  if (const char* stall = testValue("LORVANE_TEST_UPDATE_STALL_SECONDS")) {
    const long seconds = std::strtol(stall, nullptr, 10);
    // strtol gives 0 for text without a number, so "abc" and "-5" leave the default of 30 in
    // place.
    if (seconds > 0) {
      settings.manifestLimits.stallSeconds = seconds;
      settings.packageLimits.stallSeconds = seconds;
    }
  }
#endif
  return settings;
}

}  // namespace lorvane::update
