/*
 * Turns one call's JSON record into typed values, or throws ArgumentError with a message worded
 * for the kind of caller. Reads go through find, which decides what counts as absent; required and
 * optional reads differ in what they make of its nullptr. The checks stack, so a path is a string
 * read followed by the NUL check. The record is held by reference and must outlive the reader.
 */
#include "core/command/call_args.h"

#include "core/command/command_messages.h"

namespace lorvane {

CallArgs::CallArgs(Caller caller, std::string_view name, const Json& args)
    : caller_(caller), name_(name), args_(args) {
  // The channel hands over {} when the page sent no record at all.
  if (caller_ == Caller::Shell && !args_.is_object() && !args_.is_null()) {
    throw ArgumentError{callArgumentsNotAnObject(name_)};
  }
}

const Json* CallArgs::find(const char* key) const {
  // Reached with a non-object by a command, or by a shell call whose record is null: a required
  // string is then missing, an optional one empty.
  if (!args_.is_object()) return nullptr;
  const auto found = args_.find(key);
  if (found == args_.end()) return nullptr;
  // With {"o": null}, optionalString answers "" to a shell call, while a command gets the null
  // itself and is refused for its type.
  if (caller_ == Caller::Shell && found->is_null()) return nullptr;
  return &*found;
}

// Must not return: boolean and integer dereference a possibly null pointer right after calling it.
void CallArgs::wrong(const char* key, std::string_view expected) const {
  throw ArgumentError{caller_ == Caller::Command ? commandArgumentOfWrongType(name_, key, expected)
                                                 : callArgumentNotA(name_, key, expected)};
}

const Json& CallArgs::required(const char* key) const {
  const Json* value = find(key);
  if (!value) {
    throw ArgumentError{caller_ == Caller::Command ? commandArgumentMissing(name_, key)
                                                   : callArgumentMissing(name_, key)};
  }
  return *value;
}

std::string CallArgs::bounded(const char* key, const Json& value, size_t maxBytes) const {
  if (!value.is_string()) wrong(key, kStringType);
  const auto& text = value.get_ref<const std::string&>();
  // Counts bytes, not characters, and a text of exactly maxBytes passes. The check reads through a
  // reference, so an oversized text is never copied.
  if (text.size() > maxBytes) throw ArgumentError{callArgumentTooLong(name_, key)};
  return text;
}

void CallArgs::refuseNul(const char* key, const std::string& text) const {
  if (text.find('\0') == std::string::npos) return;
  throw ArgumentError{caller_ == Caller::Command ? commandArgumentHoldsNul(name_, key)
                                                 : callArgumentHoldsNul(name_, key)};
}

std::string CallArgs::string(const char* key, size_t maxBytes) const {
  return bounded(key, required(key), maxBytes);
}

std::vector<std::string> CallArgs::stringList(const char* key) const {
  const Json& value = required(key);
  if (!value.is_array()) wrong(key, kStringListType);
  std::vector<std::string> items;
  items.reserve(value.size());
  for (const Json& item : value) {
    if (!item.is_string()) wrong(key, kStringListType);
    items.push_back(item.get<std::string>());
  }
  return items;
}

std::string CallArgs::path(const char* key, size_t maxBytes) const {
  std::string text = string(key, maxBytes);
  refuseNul(key, text);
  return text;
}

std::vector<std::string> CallArgs::pathList(const char* key) const {
  std::vector<std::string> items = stringList(key);
  for (const std::string& item : items) refuseNul(key, item);
  return items;
}

bool CallArgs::boolean(const char* key) const {
  const Json* value = find(key);
  // An absent value is reported as a wrong type here, not as missing.
  if (!value || !value->is_boolean()) wrong(key, kBooleanType);
  return value->get<bool>();
}

std::int64_t CallArgs::integer(const char* key, std::int64_t min, std::int64_t max) const {
  const Json* value = find(key);
  if (!value || !value->is_number_integer()) wrong(key, kIntegerType);
  // Values above the signed range are stored unsigned. Read as signed, 18446744073709551615 would
  // become -1 and pass bounds of -5 to 10.
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    // A negative bound admits no unsigned number; casting it would admit them all.
    if (max < 0 || number > static_cast<std::uint64_t>(max)) wrong(key, kIntegerType);
    // The cast cannot wrap, since number is at most max by now.
    if (static_cast<std::int64_t>(number) < min) wrong(key, kIntegerType);
    return static_cast<std::int64_t>(number);
  }
  const auto number = value->get<std::int64_t>();
  if (number < min || number > max) wrong(key, kIntegerType);
  return number;
}

std::string CallArgs::optionalString(const char* key, size_t maxBytes) const {
  const Json* value = find(key);
  // Callers cannot tell an absent value from an empty string.
  if (!value) return {};
  return bounded(key, *value, maxBytes);
}

std::string CallArgs::optionalPath(const char* key, size_t maxBytes) const {
  std::string text = optionalString(key, maxBytes);
  refuseNul(key, text);
  return text;
}

bool CallArgs::optionalBoolean(const char* key, bool fallback) const {
  const Json* value = find(key);
  // The fallback covers absence only; a value of another type still throws.
  if (!value) return fallback;
  if (!value->is_boolean()) wrong(key, kBooleanType);
  return value->get<bool>();
}

}  // namespace lorvane
