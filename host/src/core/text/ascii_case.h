#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace lorvane {

// ASCII-only case folding: names, extensions and schemes compare without regard to the case
// of A-Z, while every other byte (UTF-8 included) stays as it is, whatever the locale.

constexpr char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string asciiFolded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = asciiLower(c);
  return folded;
}

inline bool equalsAsciiFolded(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

}  // namespace lorvane
