#pragma once

#include <string_view>

namespace lorvane {

// The marker in front of the version inside the program file, in the what(1) form, so that
// the version of a built program can be read, or stamped, without running it.
inline constexpr std::string_view kVersionStampMarker = "@(#)lorvane ";
// Room for the marker, the longest version the stamp may carry and its terminating zero.
inline constexpr size_t kVersionStampSize = 48;

// The version this program reports: to the page, in update checks and to the automation
// driver. Any thread.
std::string_view programVersion();

}  // namespace lorvane
