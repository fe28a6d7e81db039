/*
 * Holds the updater's message texts: constants where the wording is fixed, inline functions where
 * a value is quoted. The constants are views of literals and last as long as the program, while
 * the functions return strings of their own. Names ending in Prefix expect a reason to be
 * appended.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lorvane::update {

// What the updater tells the page. The page puts "检查更新失败：", "下载失败：" or
// "安装更新失败：" in front, so these name the fault only.

// The manifest.
inline constexpr std::string_view kManifestNotJson = "更新清单不是有效的 JSON";
inline constexpr std::string_view kManifestNotObject = "更新清单格式不正确：应为对象";
// `field` may be a dotted path, such as "platforms.linux-x86_64.url", to show where in the
// manifest the gap is.
inline std::string manifestFieldMissing(std::string_view field) {
  return "更新清单缺少字段 " + std::string(field);
}
inline std::string manifestVersionInvalid(std::string_view version) {
  return "更新清单中的版本号无效：" + std::string(version);
}
inline std::string manifestNoPlatform(std::string_view platform) {
  return "更新清单中没有适用于本平台（" + std::string(platform) + "）的安装包";
}
inline std::string packageUrlNotAllowed(std::string_view url) {
  return "安装包地址必须使用 HTTPS：" + std::string(url);
}

// The network.
inline std::string tooLarge(std::string_view what, std::uint64_t limit) {
  // `what` opens the sentence, so it has to be a noun: kManifestWhat with 65536 gives
  // "更新清单超过大小上限（65536 字节）".
  return std::string(what) + "超过大小上限（" + std::to_string(limit) + " 字节）";
}
// This and the next are subjects for tooLarge(), not messages in themselves.
inline constexpr std::string_view kManifestWhat = "更新清单";
inline constexpr std::string_view kPackageWhat = "安装包";
// Covers the connect, stall and total limits alike, since libcurl reports one code for all three.
inline constexpr std::string_view kTimedOut = "更新服务器响应超时";
inline constexpr std::string_view kTruncated = "下载不完整：连接在传输结束前中断";
inline std::string httpStatus(long status) {
  return "更新服务器返回 HTTP " + std::to_string(status);
}
// Followed by libcurl's own text.
inline constexpr std::string_view kNetworkFailedPrefix = "无法连接更新服务器：";

// The signature.
inline constexpr std::string_view kSignatureMalformed = "安装包签名格式无效";
inline constexpr std::string_view kSignatureLegacy =
    "安装包签名使用了不受支持的旧格式（未预先哈希的 Ed 签名）";
inline constexpr std::string_view kSignatureOtherKey = "安装包签名所用的密钥与内置公钥不符";
inline constexpr std::string_view kSignatureMismatch = "安装包签名校验失败：内容与签名不符";
// Reported after the content's own signature has matched, so it points at the comment or the
// global signature, not the package.
inline constexpr std::string_view kTrustedCommentMismatch =
    "安装包签名校验失败：可信注释与签名不符";
// verifyDigest() also answers this when libsodium cannot be initialised.
inline constexpr std::string_view kPublicKeyInvalid = "内置的更新公钥无效";

// The handle and the disk.
inline constexpr std::string_view kUnknownHandle = "该更新已失效，请重新检查更新";
inline constexpr std::string_view kHandleBusy = "该更新正在下载或安装";
inline constexpr std::string_view kNotDownloaded = "更新尚未下载";
// Followed by the system's text.
inline constexpr std::string_view kDiskFailedPrefix = "无法保存安装包：";
inline constexpr std::string_view kInstallFailedPrefix = "无法安装：";
// `status` is an exit code, or 128 plus the signal number when the installer was killed.
inline std::string installerExited(int status) {
  return "安装程序未成功完成（退出状态 " + std::to_string(status) + "）";
}
inline constexpr std::string_view kPackageLacksProgram = "安装包中没有 Lorvane 程序";

}  // namespace lorvane::update
