#pragma once

namespace lorvane {

// What the program prints on its error output, after "lorvane: ". C strings, for printf.
// Followed by ": " and the reason when one is known.
inline constexpr const char* kRunFailed = "应用程序运行失败";

}  // namespace lorvane
