#pragma once

#include <string>

#include "core/command/host_services.h"
#include "core/command/outcome.h"

namespace lorvane {

// Hands an existing file or folder to the desktop's default program. Main thread only.
Outcome openPathExternal(const std::string& path, Opener& opener);

}  // namespace lorvane
