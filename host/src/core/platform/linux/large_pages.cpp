/*
 * Asks the kernel to back the aligned inner part of a big buffer with huge pages; smaller buffers
 * are left alone.
 */
#include "core/platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace lorvane {

void adviseLargePages(void* data, size_t size) {
  // Transparent huge pages cover whole aligned 2 MiB stretches only.
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  if (size < 2 * kHugePage) return;
  const auto begin = reinterpret_cast<uintptr_t>(data);
  // Rounds inward so that no memory outside the buffer is advised: 0x300000 becomes 0x400000.
  const uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t last = (begin + size) & ~(kHugePage - 1);
  if (last <= first) return;
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace lorvane
