#include "shell/gtk/uri_list.h"

#include <glib.h>

#include <memory>

#include "core/text/utf8.h"

namespace lorvane::gtk {
namespace {

struct StrvDeleter {
  void operator()(char** list) const { g_strfreev(list); }
};

// A file: URI names a path on the host it gives; only this machine's paths are readable.
bool isThisMachine(const char* host) {
  return host == nullptr || *host == '\0' || g_ascii_strcasecmp(host, "localhost") == 0 ||
         g_ascii_strcasecmp(host, g_get_host_name()) == 0;
}

}  // namespace

std::vector<std::string> localPathsFromUriList(std::string_view uriList) {
  const std::string text(uriList);  // GLib reads up to a NUL
  std::unique_ptr<char*, StrvDeleter> uris(g_uri_list_extract_uris(text.c_str()));
  std::vector<std::string> paths;
  for (char** uri = uris.get(); uri && *uri; ++uri) {
    char* host = nullptr;
    // Fails for other schemes and for an escaped "/" or NUL inside a name.
    char* path = g_filename_from_uri(*uri, &host, nullptr);
    if (path && isThisMachine(host)) paths.push_back(toLossyUtf8(path));
    g_free(path);
    g_free(host);
  }
  return paths;
}

}  // namespace lorvane::gtk
