/*
 * Installs a package and starts programs by spawning executables, and reads this process's own
 * path and arguments from /proc. installPackage() either hands the package to dpkg or goes through
 * replaceCopy(), which unpacks it and renames the program into place; both rely on runAndWait()
 * for the outcome. runningProgramPath() and runningArguments() give their results in the form
 * startDetached() takes.
 */
#include "shell/update/install.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/update/update_messages.h"

extern char** environ;

namespace lorvane::update {
namespace {

std::string systemFailure(int error) {
  return std::string(kInstallFailedPrefix) + std::strerror(error);
}

// The list borrows the strings' memory, so `program` and `args` must outlive it. The closing null
// marks its end for posix_spawn, which does not write to the strings despite the cast.
std::vector<char*> argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> list;
  list.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) list.push_back(const_cast<char*>(arg.c_str()));
  list.push_back(nullptr);
  return list;
}

// Runs a program found by its absolute path, never through a shell, and waits for it.
std::optional<std::string> runAndWait(const std::string& program,
                                      const std::vector<std::string>& args) {
  std::vector<char*> list = argv(program, args);
  pid_t child = 0;
  const int error = posix_spawn(&child, program.c_str(), nullptr, nullptr, list.data(), environ);
  // posix_spawn returns the error number itself, so errno is not consulted here.
  if (error != 0) return systemFailure(error);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return systemFailure(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  // A child ended by a signal has no exit code; it is reported as shells do, so signal 9 becomes
  // 137.
  return installerExited(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

std::string folderOf(const std::string& path) {
  // "/opt/x/lorvane" gives "/opt/x"; "/lorvane" and a name without a slash both give "/".
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The package's program, unpacked next to `programPath` (the same file system, so the rename
// is atomic) and renamed over it.
std::optional<std::string> replaceCopy(const std::string& packagePath,
                                       const std::string& programPath) {
  std::string pattern = folderOf(programPath) + "/.lorvane-update-XXXXXX";
  // mkdtemp replaces the X characters in place, so `pattern` then holds the folder's real name.
  if (!mkdtemp(pattern.data())) return systemFailure(errno);
  const std::string unpacked = pattern;
  std::optional<std::string> failure =
      runAndWait("/usr/bin/dpkg-deb", {"-x", packagePath, unpacked});
  if (!failure) {
    const std::string fresh = unpacked + kPackagedProgram;
    struct stat info {};
    // lstat does not follow links, so a symbolic link at the program's place in the package is
    // refused. The mode is set before the rename, so the final path never names a file that cannot
    // be executed.
    if (lstat(fresh.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      failure = std::string(kPackageLacksProgram);
    } else if (chmod(fresh.c_str(), 0755) != 0 || rename(fresh.c_str(), programPath.c_str()) != 0) {
      failure = systemFailure(errno);
    }
  }
  // Runs after success and failure alike; an error in clearing up must not turn a finished install
  // into a failed one.
  std::error_code ignored;
  std::filesystem::remove_all(unpacked, ignored);
  return failure;
}

}  // namespace

std::optional<std::string> installPackage(const std::string& packagePath,
                                          const std::string& programPath) {
  if (programPath == kPackagedProgram) {
    if (geteuid() == 0) return runAndWait("/usr/bin/dpkg", {"-i", packagePath});
    return runAndWait("/usr/bin/pkexec", {"/usr/bin/dpkg", "-i", packagePath});
  }
  return replaceCopy(packagePath, programPath);
}

std::string runningProgramPath() {
  std::error_code error;
  // Read this before an install replaces the file: Linux afterwards adds " (deleted)" to the
  // link's text.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::vector<std::string> runningArguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  // Each argument ends in a zero byte: "lorvane\0--a\0\0" gives "lorvane", "--a" and an empty
  // argument, which is kept. The first is then dropped as the program's name.
  while (start < all.size()) {
    const size_t end = all.find('\0', start);
    args.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!args.empty()) args.erase(args.begin());
  return args;
}

std::optional<std::string> startDetached(const std::string& program,
                                         const std::vector<std::string>& args) {
  std::vector<char*> list = argv(program, args);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = 0;
  const int error =
      posix_spawn(&child, program.c_str(), nullptr, &attributes, list.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return systemFailure(error);
  return std::nullopt;
}

}  // namespace lorvane::update
