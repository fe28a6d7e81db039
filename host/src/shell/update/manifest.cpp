/*
 * Turns the text of an update manifest into the one entry that matches a platform key, or into a
 * message naming the first thing found wrong. parseManifest checks from the outside in, and
 * stringField serves it for each text field.
 */
#include "shell/update/manifest.h"

#include "core/json.h"
#include "shell/json_depth.h"
#include "shell/update/update_messages.h"
#include "shell/update/version_order.h"

namespace lorvane::update {
namespace {

// A missing key and a value of another type both give nullptr. The pointer leads into object and
// is valid only while that lives.
const Json* stringField(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? &*found : nullptr;
}

}  // namespace

std::string_view platformKey() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#elif defined(__i386__)
  return "linux-i686";
#else
  return "linux-unknown";
#endif
}

Result<ManifestEntry> parseManifest(std::string_view text, std::string_view platform) {
  const auto fail = [](std::string message) {
    return Result<ManifestEntry>::failure(std::move(message));
  };
  // A real manifest nests three levels; building and freeing a deep one recurses per level.
  if (nestsDeeperThan(text, kMaxArgumentDepth)) return fail(std::string(kManifestNotJson));
  // The last argument turns exceptions off, so bad text gives a discarded value, tested next.
  const Json manifest = Json::parse(text.begin(), text.end(), nullptr, false);
  if (manifest.is_discarded()) return fail(std::string(kManifestNotJson));
  if (!manifest.is_object()) return fail(std::string(kManifestNotObject));

  const Json* version = stringField(manifest, "version");
  if (!version) return fail(manifestFieldMissing("version"));
  if (!parseVersion(version->get_ref<const std::string&>())) {
    return fail(manifestVersionInvalid(version->get_ref<const std::string&>()));
  }
  ManifestEntry entry;
  entry.version = version->get<std::string>();
  // Notes are optional: when absent or not a string, they stay empty and the manifest is still
  // accepted.
  if (const Json* notes = stringField(manifest, "notes")) entry.notes = notes->get<std::string>();

  const auto platforms = manifest.find("platforms");
  if (platforms == manifest.end() || !platforms->is_object()) {
    return fail(manifestFieldMissing("platforms"));
  }
  const auto mine = platforms->find(std::string(platform));
  if (mine == platforms->end() || !mine->is_object()) return fail(manifestNoPlatform(platform));
  const Json* url = stringField(*mine, "url");
  // The message gives the full path to the field, such as platforms.linux-x86_64.url.
  if (!url) return fail(manifestFieldMissing("platforms." + std::string(platform) + ".url"));
  const Json* signature = stringField(*mine, "signature");
  if (!signature) {
    return fail(manifestFieldMissing("platforms." + std::string(platform) + ".signature"));
  }
  entry.url = url->get<std::string>();
  entry.signature = signature->get<std::string>();
  return Result<ManifestEntry>::success(std::move(entry));
}

}  // namespace lorvane::update
