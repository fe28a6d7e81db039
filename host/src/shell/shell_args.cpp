/*
 * Reads typed, bounded values from the arguments of one shell call and raises ArgumentError for
 * what does not fit. The getters look values up through find, which treats null as absent;
 * required ones then throw, optional ones answer a default. Strings and paths share one type and
 * length check.
 */
#include "shell/shell_args.h"

#include "core/command/command_messages.h"
#include "shell/shell_messages.h"

namespace lorvane {

ShellArgs::ShellArgs(std::string_view operation, const Json& args)
    : operation_(operation), args_(args) {
  // The channel hands over {} when the page sent no record at all.
  if (!args_.is_object() && !args_.is_null()) {
    throw ArgumentError{callArgumentsNotAnObject(operation_)};
  }
}

// Null arguments pass the constructor and act as an empty record here.
const Json* ShellArgs::find(const char* key) const {
  if (!args_.is_object()) return nullptr;
  const auto found = args_.find(key);
  if (found == args_.end() || found->is_null()) return nullptr;
  return &*found;
}

// Does not return: callers use the value right after it without testing again.
void ShellArgs::wrong(const char* key, std::string_view expected) const {
  throw ArgumentError{callArgumentNotA(operation_, key, expected)};
}

std::string ShellArgs::bounded(const char* key, const Json& value, size_t maxBytes) const {
  if (!value.is_string()) wrong(key, kStringType);
  const auto& text = value.get_ref<const std::string&>();
  // The limit is inclusive and counts bytes, not characters.
  if (text.size() > maxBytes) throw ArgumentError{callArgumentTooLong(operation_, key)};
  return text;
}

std::string ShellArgs::string(const char* key, size_t maxBytes) const {
  const Json* value = find(key);
  if (!value) throw ArgumentError{callArgumentMissing(operation_, key)};
  return bounded(key, *value, maxBytes);
}

std::string ShellArgs::path(const char* key, size_t maxBytes) const {
  std::string text = string(key, maxBytes);
  // A C string interface would end the path at the NUL and so name a different file.
  if (text.find('\0') != std::string::npos)
    throw ArgumentError{callArgumentHoldsNul(operation_, key)};
  return text;
}

// Absent gives an empty string, which the caller cannot tell from "" sent by the page.
std::string ShellArgs::optionalPath(const char* key, size_t maxBytes) const {
  std::string text = optionalString(key, maxBytes);
  if (text.find('\0') != std::string::npos)
    throw ArgumentError{callArgumentHoldsNul(operation_, key)};
  return text;
}

bool ShellArgs::boolean(const char* key) const {
  const Json* value = find(key);
  if (!value || !value->is_boolean()) wrong(key, kBooleanType);
  return value->get<bool>();
}

// Both bounds are inclusive. A number stored as floating point, such as 2.0, is refused.
std::int64_t ShellArgs::integer(const char* key, std::int64_t min, std::int64_t max) const {
  const Json* value = find(key);
  if (!value || !value->is_number_integer()) wrong(key, kIntegerType);
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    // A negative bound admits no unsigned number; casting it would admit them all.
    if (max < 0 || number > static_cast<std::uint64_t>(max)) wrong(key, kIntegerType);
    // The cast keeps the value, since `number` is at most `max` by now.
    if (static_cast<std::int64_t>(number) < min) wrong(key, kIntegerType);
    return static_cast<std::int64_t>(number);
  }
  const auto number = value->get<std::int64_t>();
  if (number < min || number > max) wrong(key, kIntegerType);
  return number;
}

std::string ShellArgs::optionalString(const char* key, size_t maxBytes) const {
  const Json* value = find(key);
  if (!value) return {};
  return bounded(key, *value, maxBytes);
}

bool ShellArgs::optionalBoolean(const char* key, bool fallback) const {
  const Json* value = find(key);
  if (!value) return fallback;
  // A wrong type is an error, not a reason to use the fallback.
  if (!value->is_boolean()) wrong(key, kBooleanType);
  return value->get<bool>();
}

}  // namespace lorvane
