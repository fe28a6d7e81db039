#pragma once

#include <string>
#include <string_view>

namespace lorvane {

// What `export_markdown_pdf` answers. The page shows these unchanged; its tests and the
// host's match them exactly.

inline constexpr std::string_view kPdfExportBusy = "已有 PDF 导出任务进行中";
inline constexpr std::string_view kPdfExportEmpty = "导出内容为空";
inline constexpr std::string_view kPdfOutputNotPdf = "输出路径必须是 .pdf 文件";
// Followed by the system's error text.
inline constexpr std::string_view kPdfCreateFolderFailedPrefix = "无法创建目录: ";
#if defined(_WIN32)
inline constexpr std::string_view kPdfNoBrowser =
    "未找到 Microsoft Edge 或 Google Chrome，无法导出 PDF。请安装 Edge（Windows "
    "通常已自带）后重试。";
#else
// Linux desktops bring no such browser; Chromium is the one every distribution packages.
inline constexpr std::string_view kPdfNoBrowser =
    "未找到 Chromium、Google Chrome 或 Microsoft Edge，无法导出 PDF。请安装 Chromium 后重试"
    "（Debian / Ubuntu：sudo apt install chromium）。";
#endif
// Followed by the system's error text.
inline constexpr std::string_view kPdfWriteTempFailedPrefix = "写入临时 HTML 失败: ";
// Followed by the system's error text.
inline constexpr std::string_view kPdfBrowserStartFailedPrefix = "启动浏览器导出失败: ";
// Followed by the system's error text: the browser's own output could not be read.
inline constexpr std::string_view kPdfUnreadableOutputPrefix = "无法读取 PDF 文件: ";
// Putting the finished PDF at the chosen place failed; followed by the system's error text.
inline constexpr std::string_view kPdfWriteFailedPrefix = "无法写入 PDF 文件: ";
// The chosen place holds something an export never replaces.
inline constexpr std::string_view kPdfTargetIsLink =
    "无法写入 PDF 文件: 该位置是一个符号链接，导出不会经由链接写入";
inline constexpr std::string_view kPdfTargetNotRegular = "无法写入 PDF 文件: 该位置不是普通文件";
inline constexpr std::string_view kPdfTargetIsOpenDocument =
    "无法写入 PDF 文件: 该文件是已打开的文档";
inline constexpr std::string_view kPdfInvalidOutput = "生成的 PDF 文件无效";

// "PDF 导出失败（退出码 N）", then "：" and the browser's error output when it wrote any.
inline std::string pdfBrowserFailed(int exitCode, std::string_view errorOutput) {
  std::string message = "PDF 导出失败（退出码 " + std::to_string(exitCode) + "）";
  if (!errorOutput.empty()) message += "：" + std::string(errorOutput);
  return message;
}

// The browser was stopped after running longer than the export allows.
inline std::string pdfBrowserTimedOut(long long seconds) {
  return "PDF 导出超时：浏览器 " + std::to_string(seconds) + " 秒内没有完成打印，已被终止";
}

// The self-test's own report lines (on the error output, after "lorvane: --selftest-pdf: ").
inline constexpr std::string_view kSelftestNoBrowser = "need Edge or Chrome for selftest";
inline constexpr std::string_view kSelftestWriteTemp = "write temp html";
inline constexpr std::string_view kSelftestPrintFailed = "print failed";
inline constexpr std::string_view kSelftestOutputTaken = "output path is not this user's own file";

}  // namespace lorvane
