#pragma once

namespace lorvane {

// Bounds that keep one call cheap however large the tree (a dependency cache, a whole disk).
inline constexpr int MAX_LIST_ENTRIES = 2000;    // entries examined by one folder listing
inline constexpr int MAX_PROBED_SUBDIRS = 32;    // sub-folders probed inside one listing
inline constexpr int PROBE_ENTRY_BUDGET = 2000;  // entries one probe may examine, all levels
inline constexpr int PROBE_MAX_DEPTH = 40;       // deepest level a probe reads (probed = 0)
inline constexpr int FIND_MAX_ENTRIES = 5000;    // entries find_first_markdown may examine
inline constexpr int FIND_MAX_DEPTH = 12;        // deepest level find_first_markdown reads

}  // namespace lorvane
