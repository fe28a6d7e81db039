/*
 * Runs ShellArgs::integer over a table of values and bounds and expects either the exact number or
 * an ArgumentError that names the operation and the parameter.
 */
#include "shell/shell_args.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace lorvane {
namespace {

constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();

// Every bound is honoured whatever the signs of the bounds and of the number, and whether
// the number arrived as signed or unsigned.
TEST(ShellArgs, IntegersAreTakenExactlyWithinTheirBounds) {
  struct Case {
    Json value;
    std::int64_t min;
    std::int64_t max;
    bool taken;
  };
  // The largest unsigned value has the bits of -1, so a reader that cast it to signed before
  // comparing would take it within -10..-1. 1.0 is refused although it is whole: the value has to
  // be stored as an integer.
  const Case cases[] = {
      {0, 0, 10, true},
      {10, 0, 10, true},
      {11, 0, 10, false},
      {-1, 0, 10, false},
      {-5, -10, -1, true},
      {-1, -10, -1, true},
      {0, -10, -1, false},
      {5, -10, -1, false},
      {Json(std::uint64_t{7}), -10, -1, false},
      {Json(std::numeric_limits<std::uint64_t>::max()), -10, -1, false},
      {Json(std::numeric_limits<std::uint64_t>::max()), 0, kHighest, false},
      {Json(static_cast<std::uint64_t>(kHighest)), 0, kHighest, true},
      {kLowest, kLowest, 0, true},
      {kLowest, kLowest + 1, 0, false},
      {3, 5, 10, false},
      {1.0, 0, 10, false},
      {1.5, 0, 10, false},
      {"1", 0, 10, false},
      {true, 0, 10, false},
  };
  for (const Case& c : cases) {
    const Json args = {{"n", c.value}};
    const ShellArgs reader("op", args);
    if (c.taken) {
      EXPECT_EQ(reader.integer("n", c.min, c.max), c.value.get<std::int64_t>())
          << c.value.dump() << " in " << c.min << ".." << c.max;
    } else {
      // A refusal is a throw, so reaching the line after the call is the failure. ADD_FAILURE
      // records it and lets the remaining cases run. Wrong type and out of range share one
      // message.
      try {
        reader.integer("n", c.min, c.max);
        ADD_FAILURE() << c.value.dump() << " taken in " << c.min << ".." << c.max;
      } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message, "调用 op 的参数 n 应为整数");
      }
    }
  }
}

}  // namespace
}  // namespace lorvane
