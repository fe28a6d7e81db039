/*
 * Reads strings, string lists and booleans from a command's argument record, throwing
 * ArgumentError when a value is absent or of the wrong type. Each read goes through lookup, then
 * checks the type before converting.
 */
#include "core/command/command_args.h"

#include "core/command/command_messages.h"

namespace lorvane {

const Json& CommandArgs::lookup(const char* key) const {
  // A record that is not an object falls through to the missing message.
  if (args_.is_object()) {
    const auto found = args_.find(key);
    // An explicit null counts as present, so it fails the caller's type check instead.
    if (found != args_.end()) return *found;
  }
  throw ArgumentError{commandArgumentMissing(command_, key)};
}

void CommandArgs::wrongType(const char* key, std::string_view expected) const {
  throw ArgumentError{commandArgumentOfWrongType(command_, key, expected)};
}

std::string CommandArgs::string(const char* key) const {
  const Json& value = lookup(key);
  if (!value.is_string()) wrongType(key, kStringType);
  return value.get<std::string>();
}

std::vector<std::string> CommandArgs::stringList(const char* key) const {
  const Json& value = lookup(key);
  if (!value.is_array()) wrongType(key, kStringListType);
  std::vector<std::string> items;
  items.reserve(value.size());
  for (const Json& item : value) {
    // One wrong item refuses the whole list: ["a", 1] throws.
    if (!item.is_string()) wrongType(key, kStringListType);
    items.push_back(item.get<std::string>());
  }
  return items;
}

bool CommandArgs::boolean(const char* key) const {
  const Json& value = lookup(key);
  if (!value.is_boolean()) wrongType(key, kBooleanType);
  return value.get<bool>();
}

}  // namespace lorvane
