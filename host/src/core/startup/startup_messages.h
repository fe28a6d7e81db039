#pragma once

namespace lorvane {

// What the program prints on its error output, after "lorvane: ". C strings, for printf.
inline constexpr const char* kPdfSelftestUnavailable =
    "--selftest-pdf: 此版本尚未包含 PDF 导出引擎，无法运行自检";
// Followed by ": " and the reason when one is known.
inline constexpr const char* kRunFailed = "应用程序运行失败";

}  // namespace lorvane
