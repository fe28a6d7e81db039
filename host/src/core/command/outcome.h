#pragma once

#include <string>
#include <utility>

#include "core/json.h"

namespace lorvane {

// What a command body answers: one JSON value or one message for the page.
class Outcome {
 public:
  static Outcome success(Json value) { return Outcome(std::move(value), {}, true); }
  static Outcome failure(std::string message) { return Outcome({}, std::move(message), false); }

  bool ok() const { return ok_; }
  const Json& value() const { return value_; }
  const std::string& error() const { return error_; }

 private:
  Outcome(Json value, std::string error, bool ok)
      : value_(std::move(value)), error_(std::move(error)), ok_(ok) {}

  Json value_;
  std::string error_;
  bool ok_;
};

}  // namespace lorvane
