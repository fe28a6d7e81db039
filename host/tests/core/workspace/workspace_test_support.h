#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command/outcome.h"
#include "core/json.h"

namespace lorvane::testing_support {

// The value of a successful outcome; a failure fails the test and yields null.
inline Json answerOf(const Outcome& outcome) {
  EXPECT_TRUE(outcome.ok()) << outcome.error();
  return outcome.ok() ? outcome.value() : Json(nullptr);
}

// Text as it stands inside a JSON string: a Windows path's backslashes come out doubled.
inline std::string inJson(const std::string& text) {
  const std::string quoted = Json(text).dump();
  return quoted.substr(1, quoted.size() - 2);
}

inline std::vector<std::string> namesOf(const Json& nodes) {
  std::vector<std::string> names;
  for (const Json& node : nodes) names.push_back(node.at("name").get<std::string>());
  return names;
}

}  // namespace lorvane::testing_support
