#pragma once

#include <cstddef>
#include <string_view>

namespace lorvane {

// How deeply the arguments of one call from the page may nest. Copying and parsing a JSON
// value recurse once per level, so arguments nested some thousands deep would overflow the
// main thread's stack; nothing the page sends comes near this.
inline constexpr size_t kMaxArgumentDepth = 64;

// Whether the arrays and objects of the JSON text nest more than `limit` levels deep. Reads
// the text without building anything, so it is safe however deep the text goes; brackets
// inside strings do not count. Text that is not JSON gets some answer and is refused later
// by the parser.
bool nestsDeeperThan(std::string_view json, size_t limit);

}  // namespace lorvane
