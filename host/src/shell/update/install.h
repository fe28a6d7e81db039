#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lorvane::update {

// Where the package manager puts the program; a program found there is updated through it.
inline constexpr const char* kPackagedProgram = "/usr/bin/lorvane";

// Installs the .deb at `packagePath` (already verified) so that `programPath` runs the new
// version. The program the package manager installed is updated with `dpkg -i`, through
// pkexec (the desktop's usual password prompt) unless already root. Any other copy (a
// per-user install, a build) is replaced by the package's program: unpacked beside it and
// renamed over it in one step, so it is either the old program or the new one, never half.
// Nothing on success, else the message. Blocking; any thread except the main one.
std::optional<std::string> installPackage(const std::string& packagePath,
                                          const std::string& programPath);

// The file this process runs, resolved; empty when it cannot be told.
std::string runningProgramPath();

// This process's own arguments after the program path.
std::vector<std::string> runningArguments();

// Starts `program` with `args` in a session of its own, not waiting for it. Nothing on
// success, else the message.
std::optional<std::string> startDetached(const std::string& program,
                                         const std::vector<std::string>& args);

}  // namespace lorvane::update
