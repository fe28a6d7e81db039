#pragma once

#include "core/command/host_services.h"

namespace lorvane::gtk {

// The desktop's default handler through GIO: a file:// URI for paths, the URL itself for
// links. No shell is involved and no text is ever read as an option. Main thread only.
class GioOpener final : public Opener {
 public:
  Result<void> openPath(const std::string& path) override;
  Result<void> openUrl(const std::string& url) override;
};

}  // namespace lorvane::gtk
