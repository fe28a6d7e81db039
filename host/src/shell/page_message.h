#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/json.h"

namespace lorvane {

// How large one message from the page may be. The largest thing the page sends is the
// document to print, a few times the size of its Markdown; even a 100 MB document stays far
// below the byte bound. No argument record of the page's has more than some dozens of keys
// (the menu's checks stay under its thousand items), so a few thousand per object is ample.
inline constexpr size_t kMaxPageMessageBytes = size_t{512} << 20;
inline constexpr size_t kMaxKeysPerObject = 4096;

struct MessageLimits {
  size_t maxBytes = kMaxPageMessageBytes;
  size_t maxDepth = 64;
  size_t maxKeysPerObject = kMaxKeysPerObject;
};

// What the text of a message is, measured against the limits before anything is built.
enum class MessageShape { Within, TooLarge, TooDeep, TooManyKeys };

// Reads the text once, in time linear in its length and memory linear in the depth limit;
// brackets, colons and quotes inside strings do not count. Text that is not JSON gets some
// answer and is refused later by the parser.
MessageShape measureMessage(std::string_view json, const MessageLimits& limits);

// Parses JSON text in time linear in its length, keys kept in the order they came (a later
// duplicate key replaces the earlier value, as the standard parser does). The library's own
// ordered parse searches every object linearly per key. Nullopt for text that is not JSON.
std::optional<Json> parseMessage(std::string_view json);

}  // namespace lorvane
