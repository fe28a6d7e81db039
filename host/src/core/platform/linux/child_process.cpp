#include "core/platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>

extern char** environ;

namespace lorvane {
namespace {

using Clock = std::chrono::steady_clock;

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

// The groups of the children running now, so that the host can end them all when it goes.
// Each is taken off before its leader is reaped: while the leader is a zombie its id, and so
// the group's, cannot be handed to another process.
std::mutex runningMutex;
std::vector<pid_t> runningGroups;  // guarded by runningMutex

void removeRunning(pid_t group) {
  const std::lock_guard lock(runningMutex);
  runningGroups.erase(std::remove(runningGroups.begin(), runningGroups.end(), group),
                      runningGroups.end());
}

// Between fork and exec only async-signal-safe calls are made: the host has other threads,
// whose locks the child inherits in whatever state they were. The fds are all opened before.
[[noreturn]] void becomeChild(pid_t parent, const char* program, char* const* argv,
                              char* const* envp, int nullInput, int outWrite, int errWrite,
                              int reportWrite) {
  // Its own group, so its helpers can be killed together; killed as soon as the host dies,
  // however it dies, so no browser outlives the program.
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);  // the host died before the line above
  // Default signal handling and an empty mask, whatever the host's threads had.
  for (const int signal : {SIGPIPE, SIGCHLD, SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Standard streams, then the report pipe at 3, kept closed on exec; nothing else the host
  // holds open reaches the program.
  if (::dup2(nullInput, STDIN_FILENO) < 0 || ::dup2(outWrite, STDOUT_FILENO) < 0 ||
      ::dup2(errWrite, STDERR_FILENO) < 0 || ::dup2(reportWrite, 3) < 0 ||
      ::fcntl(3, F_SETFD, FD_CLOEXEC) < 0) {
    const int error = errno;
    (void)!::write(reportWrite, &error, sizeof error);
    ::_exit(127);
  }
  ::syscall(SYS_close_range, 4U, ~0U, 0U);
  ::execve(program, argv, envp);
  const int error = errno;
  (void)!::write(3, &error, sizeof error);
  ::_exit(127);
}

// Waits for the child's exec: 0 once it runs the program, else the error that stopped it.
int startError(int reportRead) {
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(reportRead, &error, sizeof error);
    if (n == static_cast<ssize_t>(sizeof error)) return error;
    if (n < 0 && errno == EINTR) continue;
    return 0;
  }
}

// Reads what is there; false once the pipe has reached its end (or failed).
bool readSome(int fd, std::string* into) {
  std::array<char, 16384> buffer;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      if (into && into->size() < kChildErrorOutputCap) {
        into->append(buffer.data(),
                     std::min(static_cast<size_t>(n), kChildErrorOutputCap - into->size()));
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
  Pipe report;
  if (int e = openPipe(report); e != 0) return run.systemError = e, run;
  const Fd nullInput(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (nullInput.get() < 0) return run.systemError = errno, run;

  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  std::vector<char*> env = environmentWith(environmentOverrides);
  const pid_t parent = ::getpid();
  // Registered under the lock before anyone could ask to kill it, and so never missed.
  std::unique_lock registering(runningMutex);
  const pid_t pid = ::fork();
  if (pid < 0) return run.systemError = errno, run;
  if (pid == 0) {
    becomeChild(parent, program.c_str(), argv.data(), env.data(), nullInput.get(), out.write.get(),
                err.write.get(), report.write.get());
  }
  // Set from this side too, so the group exists before either side goes on.
  ::setpgid(pid, pid);
  runningGroups.push_back(pid);
  registering.unlock();
  report.write.reset();
  if (int e = startError(report.read.get()); e != 0) {
    removeRunning(pid);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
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
        removeRunning(pid);
        ::waitpid(pid, &status, 0);
        ended = true;
        endedAt = Clock::now();
        run.end = ChildRun::End::Exited;
        run.exitCode = exitCodeOf(status);
      } else if (Clock::now() >= deadline) {
        ::kill(-pid, SIGKILL);
        removeRunning(pid);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.end = ChildRun::End::TimedOut;
        return run;
      }
    }
    if (ended && (!outOpen && !errOpen)) break;
    // Something outside the group may still hold a pipe; its output no longer matters.
    if (ended && Clock::now() - endedAt > kChildDrainAfterExit) break;

    std::array<pollfd, 2> fds{
        {{outOpen ? out.read.get() : -1, POLLIN, 0}, {errOpen ? err.read.get() : -1, POLLIN, 0}}};
    const int ready = ::poll(fds.data(), fds.size(), kPollMillis);
    if (ready < 0 && errno != EINTR) {
      if (ended) break;
      const int error = errno;
      ::kill(-pid, SIGKILL);
      removeRunning(pid);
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

void killRunningChildren() {
  const std::lock_guard lock(runningMutex);
  for (const pid_t group : runningGroups) ::kill(-group, SIGKILL);
}

}  // namespace lorvane
