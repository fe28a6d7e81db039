#pragma once

#include <string>

namespace lorvane {

// The system's message for an error code followed by " (os error N)".
std::string osErrorText(int code);

}  // namespace lorvane
