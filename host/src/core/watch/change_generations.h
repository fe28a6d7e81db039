#pragma once

#include <atomic>
#include <cstdint>

namespace lorvane {

// Coalescing counters, one per event kind, for the life of the process; never reset. Each
// relevant change takes the next value and its delayed emit goes out only if no later change
// has taken one meanwhile. A document sync also takes one, cancelling a waiting "modified".
extern std::atomic<std::uint64_t> workspaceChangeGeneration;
extern std::atomic<std::uint64_t> documentChangeGeneration;

}  // namespace lorvane
