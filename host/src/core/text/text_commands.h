#pragma once

#include <string>

#include "core/command/outcome.h"

namespace lorvane {

// Bodies of the text and path commands. Each runs to its end on the calling thread (the window
// thread in the program) and is safe from any thread.
Outcome readTextFile(const std::string& path);
Outcome pathMetadata(const std::string& path);

}  // namespace lorvane
