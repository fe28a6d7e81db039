#pragma once

#include <cerrno>
#include <string>

namespace lorvane {

// The system's message for an error code followed by " (os error N)".
std::string osErrorText(int code);

// The system's codes for the failures the host names itself, where the system did not.
#ifdef _WIN32
inline constexpr int kOutOfMemoryError = 8;  // ERROR_NOT_ENOUGH_MEMORY
inline constexpr int kNotFoundError = 2;     // ERROR_FILE_NOT_FOUND
#else
inline constexpr int kOutOfMemoryError = ENOMEM;
inline constexpr int kNotFoundError = ENOENT;
#endif

}  // namespace lorvane
