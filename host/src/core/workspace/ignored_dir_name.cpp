#include "core/workspace/ignored_dir_name.h"

#include <array>
#include <string>

#include "core/text/ascii_case.h"

namespace lorvane {
namespace {

constexpr std::array<std::string_view, 15> kIgnoredDirNames{
    ".git",    ".svn",    ".hg",   "node_modules", "out",   "__pycache__", ".pnpm", ".pnpm-store",
    ".cursor", ".vscode", ".idea", "vendor",       "build", "target",      "dist"};

// No ignored name is longer, so a longer name is answered without folding it.
constexpr size_t kLongestIgnoredName = 16;

}  // namespace

bool isIgnoredDirName(std::string_view name) {
  if (name.empty() || name.size() > kLongestIgnoredName) return false;
  const std::string folded = asciiFolded(name);
  for (std::string_view ignored : kIgnoredDirNames) {
    if (folded == ignored) return true;
  }
  return false;
}

}  // namespace lorvane
