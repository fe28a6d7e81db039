#include "shell/program_version.h"

#include <cstring>

#include "shell/app_version.h"

namespace lorvane {

// Not const: the stamp is read at run time from the program's own bytes, never folded into
// its callers, so a stamped copy of the program reports the stamped version.
[[gnu::used]] char versionStamp[kVersionStampSize] = "@(#)lorvane " LORVANE_VERSION;

std::string_view programVersion() {
  const char* version = versionStamp + kVersionStampMarker.size();
  return std::string_view(version,
                          strnlen(version, kVersionStampSize - kVersionStampMarker.size()));
}

}  // namespace lorvane
