#pragma once

#include <cstdint>
#include <functional>

#include "core/command/outcome.h"

namespace lorvane {

// Handles travel as JSON numbers; the page's numbers are exact up to 2^53 - 1.
inline constexpr std::int64_t kMaxUpdateHandle = (std::int64_t{1} << 53) - 1;

// The shell's updater as the page's calls see it. Each operation answers exactly once
// through `done`, on the main thread; the network and disk work runs elsewhere. Updates are
// named by a handle that `check` hands out. Main thread only.
class Updater {
 public:
  using Done = std::function<void(Outcome)>;
  virtual ~Updater() = default;

  // Answers null when there is nothing newer, else {handle, version, notes}.
  virtual void check(Done done) = 0;
  // Downloads the handle's package and verifies its signature; progress goes to the page as
  // `updater-download` events carrying the handle. Answers null once the package is verified.
  virtual void download(std::uint64_t handle, Done done) = 0;
  // Installs the downloaded package, verifying it again first, then restarts the program.
  virtual void install(std::uint64_t handle, Done done) = 0;
  // Forgets the handle and its downloaded package. Unknown handles are ignored.
  virtual void close(std::uint64_t handle) = 0;
};

}  // namespace lorvane
