#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lorvane {

// Who a folder is on its file system, so a walk that follows links can tell when it has come
// back to a folder it is already inside.
struct FolderIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

// One open folder whose entries are read one at a time in the file system's own order ("." and
// ".." never appear). Names are the system's bytes, unconverted: use them for further file
// system calls and convert them only for text that leaves the host. Each reader belongs to one
// thread at a time; separate readers may be used on separate threads.
class DirReader {
 public:
  enum class Step { Entry, End, Failed };

  // Opens `path`, following links. Check isOpen(); openError() holds the system's code.
  static DirReader open(const std::string& path);
  // Opens the entry `name` of the open folder `parent`, following links.
  static DirReader openChild(const DirReader& parent, std::string_view name);
  // Opens the folder that holds the open folder `child` in the file system, which is not the
  // one a link led from. Callers compare identity() with the folder they expect.
  static DirReader openParent(const DirReader& child);

  // A reader of nothing: not open, no entries.
  DirReader() = default;
  DirReader(DirReader&& other) noexcept;
  DirReader& operator=(DirReader&& other) noexcept;
  DirReader(const DirReader&) = delete;
  DirReader& operator=(const DirReader&) = delete;
  ~DirReader();

  bool isOpen() const { return handle_ != nullptr; }
  int openError() const { return error_; }

  // Moves to the next entry. Failed means the enumeration reported an error (error() holds
  // its code); a reader does not go on after Failed or End.
  Step next();
  int error() const { return error_; }

  // The current entry's name. Valid until the next call to next().
  std::string_view name() const { return name_; }
  // The folder test for the current entry: its metadata, read through links, says it is a
  // directory. Unreadable metadata means not a folder.
  bool entryIsFolder() const;

  // The open folder's identity; all zero when it cannot be read.
  FolderIdentity identity() const;

 private:
  // Takes over an open folder descriptor (or a failed open's -1 with errno set).
  static DirReader fromDescriptor(int fd);
  explicit DirReader(void* handle, int error) : handle_(handle), error_(error) {}

  void* handle_ = nullptr;  // the platform's enumeration handle
  int error_ = 0;
  std::string_view name_;
  unsigned char entryType_ = 0;
};

}  // namespace lorvane
