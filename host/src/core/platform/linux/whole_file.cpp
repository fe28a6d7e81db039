#include "core/platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/platform/large_pages.h"

namespace lorvane {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Fills `buffer` from the descriptor until it is full or the file ends; answers the count read,
// or -1 with errno set.
ssize_t readFully(int fd, char* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, buffer + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

WholeFile failed(int error) {
  WholeFile file;
  file.status = WholeFile::Status::kFailed;
  file.error = error;
  return file;
}

}  // namespace

WholeFile readWholeFile(const std::string& path) {
  WholeFile file;
  if (path.find('\0') != std::string::npos) {
    file.status = WholeFile::Status::kNotRegularFile;
    return file;
  }
  // O_NONBLOCK keeps a FIFO swapped in after the caller's check from blocking the open; it
  // changes nothing for regular files.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return failed(errno);
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return failed(errno);
  if (!S_ISREG(info.st_mode)) {
    file.status = WholeFile::Status::kNotRegularFile;
    return file;
  }

  // One read of the size the system reports, then reads until the end: the file may have grown
  // meanwhile, and some files (under /proc) report no size at all. The extra reads go through a
  // small buffer so that the common case never moves the large one.
  std::string& bytes = file.bytes;
  bytes.reserve(static_cast<size_t>(info.st_size));
  adviseLargePages(bytes.data(), bytes.capacity());
  bytes.resize(static_cast<size_t>(info.st_size));
  const ssize_t first = readFully(fd.get(), bytes.data(), bytes.size());
  if (first < 0) return failed(errno);
  if (static_cast<size_t>(first) < bytes.size()) {
    bytes.resize(static_cast<size_t>(first));
  } else {
    char more[16384];
    for (;;) {
      const ssize_t got = readFully(fd.get(), more, sizeof more);
      if (got < 0) return failed(errno);
      bytes.append(more, static_cast<size_t>(got));
      if (static_cast<size_t>(got) < sizeof more) break;
    }
  }
  file.status = WholeFile::Status::kRead;
  return file;
}

}  // namespace lorvane
