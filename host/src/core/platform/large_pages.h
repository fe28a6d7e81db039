#pragma once

#include <cstddef>

namespace lorvane {

// Asks the system to back a large buffer that is about to be filled with large pages where it
// can. Only a hint: the contents are not touched and nothing fails. Worth it where touching fresh
// memory page by page is slow (each 4 KiB page faults on its own); a no-op for small buffers.
// Safe from any thread.
void adviseLargePages(void* data, size_t size);

}  // namespace lorvane
