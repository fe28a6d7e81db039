#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace lorvane {

// How a child process run ended.
struct ChildRun {
  enum class End {
    Exited,       // it ended by itself (or by a signal of its own); `exitCode` says how
    TimedOut,     // it outlived the time limit and was killed with its whole process group
    StartFailed,  // it never ran; `systemError` says why
  };
  End end = End::StartFailed;
  // The exit status, or 128 plus the signal number when a signal ended it.
  int exitCode = 0;
  int systemError = 0;
  // What it wrote on standard error, up to a generous cap; standard output is read and dropped.
  std::string errorOutput;
};

// What a run keeps of a failing program's standard error, and how long a finished run still
// waits for its pipes to close once the rest of its group has been ended; the same on every
// platform, so a browser's message and the export's time bound do not depend on it.
inline constexpr size_t kChildErrorOutputCap = 1 << 20;
inline constexpr auto kChildDrainAfterExit = std::chrono::seconds(2);

// Runs `program` (an absolute path, never looked up and never given to a shell) with `args`
// in a process group of its own, killed by the system the moment the host dies (on POSIX its
// parent-death signal; its helpers end once it has), standard input on the null device, in the
// host's environment with `environmentOverrides` ("NAME=value") replacing or adding variables.
// Whatever the group still holds when the program ends, or when `timeLimit` passes, is killed. Any
// thread; blocks the caller for the whole run.
ChildRun runChildProcess(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeLimit,
                         const std::vector<std::string>& environmentOverrides = {});

// Kills the process groups of every child running now; each run then ends as if its program
// had ended. For the host's exit. Any thread.
void killRunningChildren();

}  // namespace lorvane
