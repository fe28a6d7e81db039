#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lorvane::gtk {

// The local paths named by a text/uri-list (RFC 2483), as X11 and Wayland drags carry them:
// one URI a line, CRLF or LF, lines starting with "#" are comments. Only file: URIs of this
// machine count; anything else is skipped. Names that are not valid UTF-8 become text with
// U+FFFD for each invalid sequence. Uses GLib only, no display. Safe from any thread.
std::vector<std::string> localPathsFromUriList(std::string_view uriList);

}  // namespace lorvane::gtk
