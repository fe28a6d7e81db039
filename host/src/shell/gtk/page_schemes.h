#pragma once

#include <webkit2/webkit2.h>

namespace lorvane::gtk {

// Registers the page's own scheme (the embedded files) and the asset scheme (read-only
// local files for the page's images) on `context`. Main thread only.
void registerPageSchemes(WebKitWebContext* context);

}  // namespace lorvane::gtk
