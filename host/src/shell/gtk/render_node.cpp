/*
 * Tries the renderD* entries in /dev/dri until one opens, and closes it again at once.
 */
#include "shell/gtk/render_node.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace lorvane::gtk {

GpuAccess gpuAccess() {
  static constexpr char kFolder[] = "/dev/dri";
  DIR* folder = ::opendir(kFolder);
  if (!folder) return GpuAccess::None;
  GpuAccess found = GpuAccess::None;
  while (const dirent* entry = ::readdir(folder)) {
    if (std::strncmp(entry->d_name, "renderD", 7) != 0) continue;
    const std::string path = std::string(kFolder) + "/" + entry->d_name;
    // Opened, not just found: a node can exist while its permissions refuse this process. On
    // failure the next entry gets its turn.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    ::close(fd);
    found = GpuAccess::RenderNode;
    break;
  }
  ::closedir(folder);
  return found;
}

}  // namespace lorvane::gtk
