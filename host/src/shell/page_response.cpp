#include "shell/page_response.h"

#include "shell/embedded_page.h"

namespace lorvane {

std::vector<HeaderField> pageResponseHeaders(std::string_view contentType, bool isPageDocument) {
  // The type as a header too: without it, fetch() sees no type at all.
  std::vector<HeaderField> headers = {{"Content-Type", contentType},
                                      {"X-Content-Type-Options", "nosniff"},
                                      {"Cache-Control", "no-cache"}};
  // As a header, the policy holds before the document's meta tag has been parsed.
  if (isPageDocument) headers.push_back({"Content-Security-Policy", kPageContentSecurityPolicy});
  return headers;
}

}  // namespace lorvane
