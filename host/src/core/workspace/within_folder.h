#pragma once

#include <string_view>

namespace lorvane {

// True when `path` is `folder` or lies below it, compared component by component (repeated
// separators do not matter; components must match exactly). Judges text only. Safe from any
// thread.
bool isWithinFolder(std::string_view path, std::string_view folder);

}  // namespace lorvane
