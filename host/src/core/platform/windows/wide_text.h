#pragma once

#include <string>
#include <string_view>

namespace lorvane {

// Path text crosses into the system as UTF-16. The host's strings carry it as UTF-8; names the
// system hands back that are not valid UTF-16 (an unpaired surrogate) travel as the three-byte
// form of that surrogate, so that they still name the same file when given back. Any thread.

// UTF-8 (with surrogates encoded as three bytes) to UTF-16; each byte that fits no sequence
// becomes U+FFFD.
std::wstring widened(std::string_view text);

// UTF-16 to UTF-8, an unpaired surrogate kept as its three-byte form.
std::string narrowed(std::wstring_view text);

// The UTF-16 form of `path` to hand to a file-system call. A path longer than the classic
// limit is made absolute against the working folder and given the extended-length prefix
// ("\\?\" or "\\?\UNC\"), which lifts the limit to 32,767 units; a shorter path goes as it
// is, so either slash, a relative path and a drive-relative path keep their usual meaning.
// Empty for a path holding a NUL, which would name a shorter path.
std::wstring systemPath(std::string_view path);

// `folder` (system form) with `name` appended after one backslash, unless it ends in one.
std::wstring joinedSystemPath(const std::wstring& folder, std::wstring_view name);

}  // namespace lorvane
