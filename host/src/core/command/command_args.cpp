#include "core/command/command_args.h"

namespace lorvane {

const Json& CommandArgs::lookup(const char* key) const {
  if (args_.is_object()) {
    const auto found = args_.find(key);
    if (found != args_.end()) return *found;
  }
  throw ArgumentError{"命令 " + std::string(command_) + " 缺少参数 " + key};
}

void CommandArgs::wrongType(const char* key, const char* expected) const {
  throw ArgumentError{"命令 " + std::string(command_) + " 的参数 " + key + " 类型错误，应为" +
                      expected};
}

std::string CommandArgs::string(const char* key) const {
  const Json& value = lookup(key);
  if (!value.is_string()) wrongType(key, "字符串");
  return value.get<std::string>();
}

std::vector<std::string> CommandArgs::stringList(const char* key) const {
  const Json& value = lookup(key);
  if (!value.is_array()) wrongType(key, "字符串数组");
  std::vector<std::string> items;
  items.reserve(value.size());
  for (const Json& item : value) {
    if (!item.is_string()) wrongType(key, "字符串数组");
    items.push_back(item.get<std::string>());
  }
  return items;
}

}  // namespace lorvane
