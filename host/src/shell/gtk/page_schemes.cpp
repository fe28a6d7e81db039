/*
 * Answers the web view's requests under two schemes, one for the embedded files and one for local
 * files. Each handler first decides whether the request may be served, then opens a stream, over
 * unpacked bytes in memory or a file descriptor, and hands it to a shared function that sets
 * status, type and headers and finishes the request. A refused request and a missing file end in
 * the same 404, so the page cannot tell them apart.
 */
#include "shell/gtk/page_schemes.h"

#include <fcntl.h>
#include <gio/gunixinputstream.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "shell/app_identity.h"
#include "shell/asset_request.h"
#include "shell/content_type.h"
#include "shell/embedded_page.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/page_origin.h"
#include "shell/page_response.h"

namespace lorvane::gtk {

namespace {

void finishWith(WebKitURISchemeRequest* request, int status, std::string_view contentType,
                GInputStream* body, gint64 length, bool isDocument) {
  // The new response comes with a reference of its own, which `adopt` takes over without adding
  // another.
  GObjectPtr<WebKitURISchemeResponse> response =
      GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(body, length));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
  // A string_view need not end in a NUL, so the C call below gets a copy that does.
  const std::string type(contentType);
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const HeaderField& field : pageResponseHeaders(type, isDocument)) {
    soup_message_headers_append(headers, std::string(field.name).c_str(),
                                std::string(field.value).c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finishNotFound(WebKitURISchemeRequest* request) {
  // Static, because the stream reads these bytes without copying them and may do so after this
  // function returns. The length leaves out the closing NUL: 9 of the array's 10 bytes.
  static constexpr char kBody[] = "Not found";
  GObjectPtr<GInputStream> body = GObjectPtr<GInputStream>::adopt(
      g_memory_input_stream_new_from_data(kBody, sizeof kBody - 1, nullptr));
  finishWith(request, 404, "text/plain; charset=utf-8", body.get(), sizeof kBody - 1, false);
}

// Judges by the address the view shows at this moment. A request without a view, or a view without
// an address, counts as foreign.
bool fromEmbeddedPage(WebKitURISchemeRequest* request) {
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  return uri && isEmbeddedPageUri(uri);
}

void servePageFile(WebKitURISchemeRequest* request, gpointer) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const EmbeddedFile* file = isEmbeddedPageUri(uri)
                                 ? findEmbeddedFile(webkit_uri_scheme_request_get_path(request))
                                 : nullptr;
  // An unknown path and a file that fails to unpack both leave `bytes` empty, so one check covers
  // both.
  auto bytes = file ? decompressEmbeddedFile(*file) : std::nullopt;
  if (!bytes) {
    finishNotFound(request);
    return;
  }
  // Read before the move below, which leaves `*bytes` with unspecified contents.
  const gint64 length = static_cast<gint64>(bytes->size());
  auto* owned = new std::string(std::move(*bytes));
  GObjectPtr<GInputStream> body = GObjectPtr<GInputStream>::adopt(
      g_memory_input_stream_new_from_data(owned->data(), length, [](gpointer) {}));
  // The stream borrows the bytes; free them with the stream.
  g_object_set_data_full(G_OBJECT(body.get()), "lorvane-bytes", owned,
                         [](gpointer data) { delete static_cast<std::string*>(data); });
  const std::string_view type = contentTypeForPath(file->urlPath);
  finishWith(request, 200, type, body.get(), length, type.starts_with("text/html"));
}

void serveAsset(WebKitURISchemeRequest* request, gpointer) {
  // Local files are for the embedded page only, and never a folder listing. O_NONBLOCK
  // keeps a FIFO from stalling the window thread; it changes nothing for a regular file.
  const auto path = fromEmbeddedPage(request)
                        ? assetPathFromUri(webkit_uri_scheme_request_get_uri(request))
                        : std::nullopt;
  const int fd = path ? ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK) : -1;
  struct stat info;
  // The checks run on the open descriptor rather than the path, so the file examined is the one
  // served even if the path is replaced meanwhile. `info` is read only once fstat has filled it.
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) ::close(fd);
    finishNotFound(request);
    return;
  }
  // TRUE hands the descriptor to the stream, which closes it; closing it here as well could hit an
  // unrelated file that got the same number.
  GObjectPtr<GInputStream> body =
      GObjectPtr<GInputStream>::adopt(g_unix_input_stream_new(fd, TRUE));
  finishWith(request, 200, contentTypeForPath(*path), body.get(), info.st_size, false);
}

}  // namespace

void registerPageSchemes(WebKitWebContext* context) {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, identity::kPageScheme);
  webkit_security_manager_register_uri_scheme_as_secure(security, identity::kAssetScheme);
  webkit_web_context_register_uri_scheme(context, identity::kPageScheme, servePageFile, nullptr,
                                         nullptr);
  webkit_web_context_register_uri_scheme(context, identity::kAssetScheme, serveAsset, nullptr,
                                         nullptr);
}

}  // namespace lorvane::gtk
