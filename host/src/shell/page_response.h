#pragma once

#include <string_view>
#include <vector>

namespace lorvane {

struct HeaderField {
  std::string_view name;
  std::string_view value;
};

// The headers of a response from the page's own schemes. A document of the embedded page
// carries the page's content security policy as well; `contentType` must outlive them.
std::vector<HeaderField> pageResponseHeaders(std::string_view contentType, bool isPageDocument);

}  // namespace lorvane
