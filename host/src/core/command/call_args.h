#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace lorvane {

// Raised when an argument is missing or wrong; the caller turns it into its rejection, so the
// body of the call never runs.
struct ArgumentError {
  std::string message;
};

// Who is called: one of the host's commands, or one of the shell's services. Each speaks of
// its arguments in its own words, and a shell call also takes null for an absent value (a
// page may pass `undefined` or `null` for anything optional) and refuses a record that is not
// an object; a command reads a record that is not an object as one without arguments.
enum class Caller { Command, Shell };

// Reads the typed arguments of one call from its argument record. A wrong or missing value
// raises ArgumentError with a message for the page. Safe from any thread.
class CallArgs {
 public:
  static constexpr size_t kUnbounded = std::numeric_limits<size_t>::max();

  CallArgs(Caller caller, std::string_view name, const Json& args);

  // A string longer than maxBytes is refused.
  std::string string(const char* key, size_t maxBytes = kUnbounded) const;
  std::vector<std::string> stringList(const char* key) const;
  // A string that names a file or a place: also refused when it holds a NUL, which the
  // system would take as the end of the name.
  std::string path(const char* key, size_t maxBytes = kUnbounded) const;
  std::vector<std::string> pathList(const char* key) const;
  bool boolean(const char* key) const;
  // A whole number from min to max; anything else, fractions included, is refused.
  std::int64_t integer(const char* key, std::int64_t min, std::int64_t max) const;
  std::string optionalString(const char* key, size_t maxBytes = kUnbounded) const;
  std::string optionalPath(const char* key, size_t maxBytes = kUnbounded) const;
  bool optionalBoolean(const char* key, bool fallback) const;
  // The value under `key`, or nullptr when absent (or null, for a shell call).
  const Json* find(const char* key) const;

  [[noreturn]] void wrong(const char* key, std::string_view expected) const;

 private:
  const Json& required(const char* key) const;
  std::string bounded(const char* key, const Json& value, size_t maxBytes) const;
  void refuseNul(const char* key, const std::string& text) const;

  Caller caller_;
  std::string name_;
  const Json& args_;
};

}  // namespace lorvane
