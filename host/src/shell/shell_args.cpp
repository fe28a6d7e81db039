#include "shell/shell_args.h"

namespace lorvane {

ShellArgs::ShellArgs(std::string_view operation, const Json& args)
    : operation_(operation), args_(args) {
  // The channel hands over {} when the page sent no record at all.
  if (!args_.is_object() && !args_.is_null()) {
    throw ArgumentError{"调用 " + operation_ + " 的参数应为对象"};
  }
}

const Json* ShellArgs::find(const char* key) const {
  if (!args_.is_object()) return nullptr;
  const auto found = args_.find(key);
  if (found == args_.end() || found->is_null()) return nullptr;
  return &*found;
}

void ShellArgs::wrong(const char* key, std::string_view expected) const {
  throw ArgumentError{"调用 " + operation_ + " 的参数 " + key + " 应为" + std::string(expected)};
}

std::string ShellArgs::string(const char* key) const {
  const Json* value = find(key);
  if (!value) throw ArgumentError{"调用 " + operation_ + " 缺少参数 " + key};
  if (!value->is_string()) wrong(key, "字符串");
  return value->get<std::string>();
}

bool ShellArgs::boolean(const char* key) const {
  const Json* value = find(key);
  if (!value || !value->is_boolean()) wrong(key, "布尔值");
  return value->get<bool>();
}

std::string ShellArgs::optionalString(const char* key) const {
  const Json* value = find(key);
  if (!value) return {};
  if (!value->is_string()) wrong(key, "字符串");
  return value->get<std::string>();
}

bool ShellArgs::optionalBoolean(const char* key, bool fallback) const {
  const Json* value = find(key);
  if (!value) return fallback;
  if (!value->is_boolean()) wrong(key, "布尔值");
  return value->get<bool>();
}

}  // namespace lorvane
