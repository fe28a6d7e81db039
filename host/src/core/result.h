#pragma once

#include <string>
#include <utility>

namespace lorvane {

// What an operation at a boundary of the host answers: its value, or one message that says
// what went wrong, in the spirit of std::expected<T, std::string>. The page's channel turns
// the answers of its calls into replies in one place (PageChannel).
template <typename T>
class [[nodiscard]] Result {
 public:
  static Result success(T value) { return Result(std::move(value), {}, true); }
  static Result failure(std::string message) { return Result(T{}, std::move(message), false); }

  bool ok() const { return ok_; }
  // The value when ok(); a default one otherwise.
  const T& value() const& { return value_; }
  T&& value() && { return std::move(value_); }
  // The message when !ok(); empty otherwise.
  const std::string& error() const { return error_; }

 private:
  Result(T value, std::string message, bool ok)
      : value_(std::move(value)), error_(std::move(message)), ok_(ok) {}

  T value_;
  std::string error_;
  bool ok_;
};

// An operation that answers nothing but whether it worked.
template <>
class [[nodiscard]] Result<void> {
 public:
  static Result success() { return Result(true, {}); }
  static Result failure(std::string message) { return Result(false, std::move(message)); }

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  Result(bool ok, std::string message) : ok_(ok), error_(std::move(message)) {}

  bool ok_;
  std::string error_;
};

}  // namespace lorvane
