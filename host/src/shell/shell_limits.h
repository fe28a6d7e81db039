#pragma once

#include <cstddef>

namespace lorvane {

// How long a text the shell takes from the page may be. A window title of megabytes ends the
// program with an X protocol error, and nothing the page has reason to send comes near these.
inline constexpr size_t kMaxTitleBytes = 4096;
inline constexpr size_t kMaxPathBytes = 65536;
inline constexpr size_t kMaxMessageBytes = 65536;

}  // namespace lorvane
