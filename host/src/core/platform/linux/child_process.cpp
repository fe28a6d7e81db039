#include "core/platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

extern char** environ;

namespace lorvane {
namespace {

using Clock = std::chrono::steady_clock;

// A browser that fails can be chatty; the message keeps this much of what it said.
constexpr size_t kErrorOutputCap = 1 << 20;
// How long a finished run waits for its pipes to close once the group has been killed.
constexpr auto kDrainAfterExit = std::chrono::seconds(2);
// How often the run looks whether the program has ended while its pipes stay quiet.
constexpr int kPollMillis = 50;

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

int openPipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  pipe.read.reset(fds[0]);
  pipe.write.reset(fds[1]);
  return 0;
}

// posix_spawn's attribute and action records, released on every path.
struct SpawnSetup {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  bool attrReady = false;
  bool actionsReady = false;
  ~SpawnSetup() {
    if (actionsReady) posix_spawn_file_actions_destroy(&actions);
    if (attrReady) posix_spawnattr_destroy(&attr);
  }
};

int prepare(SpawnSetup& setup, int outWrite, int errWrite) {
  if (int e = posix_spawnattr_init(&setup.attr)) return e;
  setup.attrReady = true;
  if (int e = posix_spawn_file_actions_init(&setup.actions)) return e;
  setup.actionsReady = true;
  // Its own group, so the browser's helpers can be killed together; default signal handling
  // and an empty mask, whatever the host's threads had.
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGHUP);
  if (int e = posix_spawnattr_setpgroup(&setup.attr, 0)) return e;
  if (int e = posix_spawnattr_setsigmask(&setup.attr, &none)) return e;
  if (int e = posix_spawnattr_setsigdefault(&setup.attr, &defaults)) return e;
  if (int e = posix_spawnattr_setflags(
          &setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF))
    return e;
  if (int e =
          posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0))
    return e;
  if (int e = posix_spawn_file_actions_adddup2(&setup.actions, outWrite, STDOUT_FILENO)) return e;
  if (int e = posix_spawn_file_actions_adddup2(&setup.actions, errWrite, STDERR_FILENO)) return e;
  // The browser gets its three standard streams and nothing else the host holds open.
  if (int e = posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1)) return e;
  return 0;
}

// Reads what is there; false once the pipe has reached its end (or failed).
bool readSome(int fd, std::string* into) {
  std::array<char, 16384> buffer;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      if (into && into->size() < kErrorOutputCap) {
        into->append(buffer.data(),
                     std::min(static_cast<size_t>(n), kErrorOutputCap - into->size()));
      }
      if (static_cast<size_t>(n) < buffer.size()) return true;
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN;
  }
}

// The host's environment with each override in place of the variable of its name.
std::vector<char*> environmentWith(const std::vector<std::string>& overrides) {
  std::vector<char*> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    const std::string_view name = variable.substr(0, variable.find('='));
    bool replaced = false;
    for (const std::string& o : overrides) {
      if (o.size() > name.size() && o.compare(0, name.size(), name) == 0 && o[name.size()] == '=') {
        replaced = true;
      }
    }
    if (!replaced) env.push_back(*entry);
  }
  for (const std::string& o : overrides) env.push_back(const_cast<char*>(o.c_str()));
  env.push_back(nullptr);
  return env;
}

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

}  // namespace

ChildRun runChildProcess(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeLimit,
                         const std::vector<std::string>& environmentOverrides) {
  ChildRun run;
  Pipe out;
  Pipe err;
  if (int e = openPipe(out); e != 0) return run.systemError = e, run;
  if (int e = openPipe(err); e != 0) return run.systemError = e, run;
  SpawnSetup setup;
  if (int e = prepare(setup, out.write.get(), err.write.get()); e != 0) {
    return run.systemError = e, run;
  }

  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  std::vector<char*> env = environmentWith(environmentOverrides);
  pid_t pid = -1;
  if (int e =
          posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), env.data());
      e != 0) {
    return run.systemError = e, run;
  }
  out.write.reset();
  err.write.reset();
  ::fcntl(out.read.get(), F_SETFL, O_NONBLOCK);
  ::fcntl(err.read.get(), F_SETFL, O_NONBLOCK);

  const auto deadline = Clock::now() + timeLimit;
  bool outOpen = true;
  bool errOpen = true;
  bool ended = false;
  int status = 0;
  Clock::time_point endedAt;

  for (;;) {
    if (!ended) {
      // Looked at without reaping: while the program stays a zombie its id, and so its group's,
      // cannot be handed to anyone else, so the kill below reaches only what it left running.
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
          info.si_pid == pid) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ended = true;
        endedAt = Clock::now();
        run.end = ChildRun::End::Exited;
        run.exitCode = exitCodeOf(status);
      } else if (Clock::now() >= deadline) {
        ::kill(-pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.end = ChildRun::End::TimedOut;
        return run;
      }
    }
    if (ended && (!outOpen && !errOpen)) break;
    // Something outside the group may still hold a pipe; its output no longer matters.
    if (ended && Clock::now() - endedAt > kDrainAfterExit) break;

    std::array<pollfd, 2> fds{
        {{outOpen ? out.read.get() : -1, POLLIN, 0}, {errOpen ? err.read.get() : -1, POLLIN, 0}}};
    const int ready = ::poll(fds.data(), fds.size(), kPollMillis);
    if (ready < 0 && errno != EINTR) {
      if (ended) break;
      const int error = errno;
      ::kill(-pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      run.end = ChildRun::End::StartFailed;
      run.systemError = error;
      return run;
    }
    if (ready <= 0) continue;
    if (outOpen && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      outOpen = readSome(out.read.get(), nullptr);
    }
    if (errOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      errOpen = readSome(err.read.get(), &run.errorOutput);
    }
  }
  return run;
}

}  // namespace lorvane
