#pragma once

#include <string>
#include <string_view>

#include "core/command/command_args.h"
#include "core/json.h"

namespace lorvane {

// Reads the argument record of one call to the shell's services. A wrong or missing value
// raises ArgumentError with a message for the page; null reads as absent, so a page may
// pass `undefined` or `null` for anything optional. Safe from any thread.
class ShellArgs {
 public:
  ShellArgs(std::string_view operation, const Json& args);

  std::string string(const char* key) const;
  bool boolean(const char* key) const;
  std::string optionalString(const char* key) const;
  bool optionalBoolean(const char* key, bool fallback) const;
  // The value under `key`, or nullptr when absent or null.
  const Json* find(const char* key) const;

  [[noreturn]] void wrong(const char* key, std::string_view expected) const;

 private:
  std::string operation_;
  const Json& args_;
};

}  // namespace lorvane
