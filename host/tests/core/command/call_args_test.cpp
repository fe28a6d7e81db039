#include "core/command/call_args.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "shell/shell_limits.h"

namespace lorvane {
namespace {

constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();

// Every bound is honoured whatever the signs of the bounds and of the number, and whether
// the number arrived as signed or unsigned.
TEST(CallArgs, IntegersAreTakenExactlyWithinTheirBounds) {
  struct Case {
    Json value;
    std::int64_t min;
    std::int64_t max;
    bool taken;
  };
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
    const CallArgs reader(Caller::Shell, "op", args);
    if (c.taken) {
      EXPECT_EQ(reader.integer("n", c.min, c.max), c.value.get<std::int64_t>())
          << c.value.dump() << " in " << c.min << ".." << c.max;
    } else {
      try {
        reader.integer("n", c.min, c.max);
        ADD_FAILURE() << c.value.dump() << " taken in " << c.min << ".." << c.max;
      } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message, "调用 op 的参数 n 应为整数");
      }
    }
  }
}

// A command and a shell call read the same records, each in its own words: a shell call takes
// null for absent and wants an object; a command reads anything else as no arguments.
TEST(CallArgs, CommandsAndShellCallsEachSpeakOfTheirArgumentsInTheirOwnWords) {
  struct Case {
    Caller caller;
    Json args;
    const char* message;
  };
  const Case cases[] = {
      {Caller::Command, Json::object(), "命令 c 缺少参数 path"},
      {Caller::Shell, Json::object(), "调用 c 缺少参数 path"},
      {Caller::Command, {{"path", nullptr}}, "命令 c 的参数 path 类型错误，应为字符串"},
      {Caller::Shell, {{"path", nullptr}}, "调用 c 缺少参数 path"},
      {Caller::Command, {{"path", 1}}, "命令 c 的参数 path 类型错误，应为字符串"},
      {Caller::Shell, {{"path", 1}}, "调用 c 的参数 path 应为字符串"},
      {Caller::Command, Json::array({"x"}), "命令 c 缺少参数 path"},
      {Caller::Shell, Json::array({"x"}), "调用 c 的参数应为对象"},
      {Caller::Command,
       {{"path", std::string("a\0b", 3)}},
       "命令 c 的参数 path 含有 NUL 字符，不是有效路径"},
      {Caller::Shell,
       {{"path", std::string("a\0b", 3)}},
       "调用 c 的参数 path 含有 NUL 字符，不是有效路径"},
      {Caller::Shell, {{"path", "abcde"}}, "调用 c 的参数 path 过长"},
  };
  for (const Case& c : cases) {
    try {
      const CallArgs reader(c.caller, "c", c.args);
      reader.path("path", 4);
      ADD_FAILURE() << c.args.dump() << " was taken";
    } catch (const ArgumentError& error) {
      EXPECT_EQ(error.message, c.message) << c.args.dump();
    }
  }
}

}  // namespace
}  // namespace lorvane
