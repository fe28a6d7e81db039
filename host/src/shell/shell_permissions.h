#pragma once

#include <string_view>

namespace lorvane {

// The page's calls to the shell's own services are named "<service>.<operation>". True when
// the built-in permission table grants the operation to the main window.
bool isPermittedShellCall(std::string_view operation);

}  // namespace lorvane
