#include "shell/page_message.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lorvane {

MessageShape measureMessage(std::string_view json, const MessageLimits& limits) {
  if (json.size() > limits.maxBytes) return MessageShape::TooLarge;
  struct Level {
    bool isObject;
    size_t keys;
  };
  std::vector<Level> open;
  open.reserve(limits.maxDepth + 1);
  bool inString = false;
  bool escaped = false;
  for (const char c : json) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (open.size() >= limits.maxDepth) return MessageShape::TooDeep;
      open.push_back({c == '{', 0});
    } else if ((c == ']' || c == '}') && !open.empty()) {
      open.pop_back();
    } else if (c == ':' && !open.empty() && open.back().isObject) {
      // Each member of an object has exactly one colon of its own level.
      if (++open.back().keys > limits.maxKeysPerObject) return MessageShape::TooManyKeys;
    }
  }
  return MessageShape::Within;
}

namespace {

// Builds the value from the parser's events. Each open object keeps an index of its keys, so
// adding a member costs the same however many it has.
class LinearBuilder {
 public:
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  bool null() { return add(Json(nullptr)); }
  bool boolean(bool value) { return add(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
  bool number_float(Json::number_float_t value, const string_t&) { return add(Json(value)); }
  bool string(string_t& value) { return add(Json(std::move(value))); }
  bool binary(binary_t& value) { return add(Json::binary(std::move(value))); }
  bool start_object(std::size_t) {
    open_.push_back({Json::object(), {}, {}});
    return true;
  }
  bool key(string_t& name) {
    open_.back().key = std::move(name);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) {
    open_.push_back({Json::array(), {}, {}});
    return true;
  }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  Json take() { return std::move(root_); }

 private:
  struct Open {
    Json value;
    string_t key;
    std::unordered_map<string_t, size_t> index;
  };

  bool add(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return true;
    }
    Open& top = open_.back();
    if (top.value.is_array()) {
      top.value.get_ref<Json::array_t&>().push_back(std::move(value));
      return true;
    }
    // The ordered object is a vector of members underneath; appending to it directly skips
    // the linear search its own insert makes, which the index stands in for.
    auto& members = top.value.get_ref<Json::object_t&>();
    const auto [at, added] = top.index.try_emplace(top.key, members.size());
    if (added) {
      members.Container::emplace_back(std::move(top.key), std::move(value));
    } else {
      members.Container::operator[](at->second).second = std::move(value);
    }
    return true;
  }

  bool close() {
    Json done = std::move(open_.back().value);
    open_.pop_back();
    return add(std::move(done));
  }

  std::vector<Open> open_;
  Json root_;
};

}  // namespace

std::optional<Json> parseMessage(std::string_view json) {
  LinearBuilder builder;
  if (!Json::sax_parse(json, &builder)) return std::nullopt;
  return builder.take();
}

}  // namespace lorvane
