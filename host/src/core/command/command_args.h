#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace lorvane {

// Raised when an argument is missing or of the wrong JSON type; the router turns it into its
// own rejection, so the command body never runs.
struct ArgumentError {
  std::string message;
};

// Reads typed arguments of one command from its argument object.
class CommandArgs {
 public:
  CommandArgs(std::string_view command, const Json& args) : command_(command), args_(args) {}

  std::string string(const char* key) const;
  std::vector<std::string> stringList(const char* key) const;
  bool boolean(const char* key) const;

 private:
  const Json& lookup(const char* key) const;
  [[noreturn]] void wrongType(const char* key, std::string_view expected) const;

  std::string_view command_;
  const Json& args_;
};

}  // namespace lorvane
