#include "core/platform/large_pages.h"

namespace lorvane {

// Windows gives large pages only to a fresh allocation made with MEM_LARGE_PAGES, and only to
// an account holding the right to lock pages in memory; there is no advice for memory already
// allocated. The buffer keeps its ordinary pages.
void adviseLargePages(void*, size_t) {}

}  // namespace lorvane
