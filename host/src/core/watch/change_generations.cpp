/*
 * Gives the two counters their single definition, both starting at zero.
 */
#include "core/watch/change_generations.h"

namespace lorvane {

std::atomic<std::uint64_t> workspaceChangeGeneration{0};
std::atomic<std::uint64_t> documentChangeGeneration{0};

}  // namespace lorvane
