#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/command/command_args.h"
#include "core/json.h"

namespace lorvane {

// How long a text the shell takes from the page may be. A window title of megabytes ends the
// program with an X protocol error, and nothing the page has reason to send comes near these.
inline constexpr size_t kMaxTitleBytes = 4096;
inline constexpr size_t kMaxPathBytes = 65536;
inline constexpr size_t kMaxMessageBytes = 65536;

// Reads the argument record of one call to the shell's services. A wrong or missing value
// raises ArgumentError with a message for the page; null reads as absent, so a page may
// pass `undefined` or `null` for anything optional. Safe from any thread.
class ShellArgs {
 public:
  ShellArgs(std::string_view operation, const Json& args);

  // A string longer than maxBytes is refused.
  std::string string(const char* key, size_t maxBytes = kUnbounded) const;
  // A string that names a file or a place: also refused when it holds a NUL, which the
  // system would take as the end of the name.
  std::string path(const char* key, size_t maxBytes = kMaxPathBytes) const;
  std::string optionalPath(const char* key, size_t maxBytes = kMaxPathBytes) const;
  bool boolean(const char* key) const;
  // A whole number from min to max; anything else, fractions included, is refused.
  std::int64_t integer(const char* key, std::int64_t min, std::int64_t max) const;
  std::string optionalString(const char* key, size_t maxBytes = kUnbounded) const;
  bool optionalBoolean(const char* key, bool fallback) const;
  // The value under `key`, or nullptr when absent or null.
  const Json* find(const char* key) const;

  [[noreturn]] void wrong(const char* key, std::string_view expected) const;

 private:
  static constexpr size_t kUnbounded = std::numeric_limits<size_t>::max();
  std::string bounded(const char* key, const Json& value, size_t maxBytes) const;

  std::string operation_;
  const Json& args_;
};

}  // namespace lorvane
