// Versions as a manifest could write them; their order must be a total order: reflexive,
// antisymmetric and transitive over the three versions each input holds.
#include "shell/update/version_order.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

int sign(int n) {
  return (n > 0) - (n < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using lorvane::update::compareVersions;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::optional<lorvane::update::Version> versions[3];
  for (auto& version : versions) {
    const size_t cut = rest.find('\n');
    version = lorvane::update::parseVersion(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  for (const auto& a : versions) {
    if (!a) continue;
    if (compareVersions(*a, *a) != 0) std::abort();
    for (const auto& b : versions) {
      if (!b) continue;
      if (sign(compareVersions(*a, *b)) != -sign(compareVersions(*b, *a))) std::abort();
      for (const auto& c : versions) {
        if (!c) continue;
        if (compareVersions(*a, *b) <= 0 && compareVersions(*b, *c) <= 0 &&
            compareVersions(*a, *c) > 0) {
          std::abort();
        }
      }
    }
  }
  return 0;
}
