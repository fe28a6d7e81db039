#pragma once

#include <cstdlib>
#include <sstream>
#include <string>

namespace lorvane {

// "D6 D0 41" -> the three bytes; keeps byte tables readable without escape pitfalls.
inline std::string hexBytes(const std::string& spaced) {
  std::istringstream in(spaced);
  std::string out;
  std::string pair;
  while (in >> pair) out.push_back(static_cast<char>(std::strtoul(pair.c_str(), nullptr, 16)));
  return out;
}

}  // namespace lorvane
