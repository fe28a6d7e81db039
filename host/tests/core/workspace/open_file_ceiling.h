#pragma once

// POSIX only: Windows has no per-process ceiling on open handles to lower.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace lorvane::testing_support {

// Lets the process open only `spare` more files until destroyed: the system then refuses to
// open folders or start notifiers, even for root. With no spare, nothing opens, not even in
// place of files closed meanwhile.
class OpenFileCeiling {
 public:
  explicit OpenFileCeiling(rlim_t spare) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowestFree);
    rlimit lowered = saved_;
    lowered.rlim_cur = spare == 0 ? 0 : static_cast<rlim_t>(lowestFree) + spare;
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~OpenFileCeiling() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
  OpenFileCeiling(const OpenFileCeiling&) = delete;
  OpenFileCeiling& operator=(const OpenFileCeiling&) = delete;

 private:
  rlimit saved_{};
};

}  // namespace lorvane::testing_support

#endif  // _WIN32
