/*
 * Converts path text between UTF-8 and UTF-16 and shapes it for wide Windows file calls. widened
 * and narrowed do their own decoding so that a lone surrogate survives the trip in both
 * directions. systemPath widens first, because the length limit counts UTF-16 units, and has
 * Windows resolve a path only when it is long. Nothing here keeps state between calls.
 */
#include "core/platform/windows/wide_text.h"

#include <windows.h>

namespace lorvane {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;
// Below this length a path needs no prefix. The limit counts the terminator, and a folder
// must leave room for an 8.3 name below it.
constexpr size_t kClassicLimit = MAX_PATH - 12;

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

std::wstring widened(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      wide.push_back(static_cast<wchar_t>(lead));
      ++i;
      continue;
    }
    size_t length = 0;
    char32_t c = 0;
    char32_t lowest = 0;
    // Stray continuation bytes, C0, C1 and anything above F4 match no branch, so length stays 0
    // and the byte is replaced.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, c = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, c = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07, lowest = 0x10000;
    }
    // Checked before the loop reads ahead, so a sequence cut off by the end of the text is never
    // read past it.
    bool fits = length > 0 && i + length <= text.size();
    for (size_t k = 1; fits && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      fits = isContinuation(next);
      c = (c << 6) | (next & 0x3F);
    }
    // lowest rejects overlong forms: E0 80 AF would decode to 0x2F, a slash, but lies below 0x800
    // and becomes three U+FFFD. Only one byte is skipped, so a valid character right after a bad
    // lead is still decoded.
    if (!fits || c < lowest || c > 0x10FFFF) {
      wide.push_back(kReplacement);
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
      c -= 0x10000;
      wide.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
    } else {
      wide.push_back(static_cast<wchar_t>(c));  // a lone surrogate comes back as itself
    }
    i += length;
  }
  return wide;
}

std::string narrowed(std::wstring_view text) {
  std::string out;
  // One unit needs at most three bytes and a surrogate pair four for two units, so the string
  // never has to grow.
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char16_t>(text[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      const char32_t low = static_cast<char16_t>(text[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    // An unpaired surrogate takes the three-byte branch: D800 becomes ED A0 80.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::wstring systemPath(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return {};
  std::wstring wide = widened(path);
  // A path that already has the prefix must not get a second one.
  if (wide.size() < kClassicLimit || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  // The prefix turns off the system's own parsing, so the path is first made whole: absolute,
  // backslashes only, "." and ".." resolved.
  const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  // A failed lookup gives back the widened path without prefix, not an empty string.
  if (needed == 0) return wide;
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  // On success the length excludes the terminator that needed counted. A value of needed or more
  // means the full path grew between the two calls, as when the working folder changes, and the
  // buffer does not hold it.
  if (length == 0 || length >= needed) return wide;
  full.resize(length);
  // The two leading backslashes are replaced, so \\server\share becomes \\?\UNC\server\share.
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring joinedSystemPath(const std::wstring& folder, std::wstring_view name) {
  std::wstring joined = folder;
  // An empty folder gets no separator, which would turn the name into a path from the drive's
  // root.
  if (!joined.empty() && joined.back() != L'\\' && joined.back() != L'/') joined.push_back(L'\\');
  joined.append(name);
  return joined;
}

}  // namespace lorvane
