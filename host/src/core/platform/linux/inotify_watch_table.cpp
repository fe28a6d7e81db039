#include "core/platform/linux/inotify_watch_table.h"

namespace lorvane {

bool InotifyWatchTable::add(int descriptor, InotifyWatch watch) {
  if (byDescriptor_.count(descriptor) != 0) return false;
  // The newest descriptor owns a path: an older one of a removed folder may linger until the
  // kernel drops it.
  byPath_.insert_or_assign(watch.path, descriptor);
  byDescriptor_.emplace(descriptor, std::move(watch));
  return true;
}

InotifyWatch* InotifyWatchTable::find(int descriptor) {
  const auto found = byDescriptor_.find(descriptor);
  return found == byDescriptor_.end() ? nullptr : &found->second;
}

void InotifyWatchTable::forget(int descriptor) {
  const auto found = byDescriptor_.find(descriptor);
  if (found == byDescriptor_.end()) return;
  const auto byPath = byPath_.find(found->second.path);
  if (byPath != byPath_.end() && byPath->second == descriptor) byPath_.erase(byPath);
  byDescriptor_.erase(found);
}

std::vector<int> InotifyWatchTable::takeSubtree(const std::string& path) {
  std::vector<int> taken;
  const auto takeRange = [&](std::map<std::string, int>::iterator from, const std::string& prefix) {
    while (from != byPath_.end() && from->first.compare(0, prefix.size(), prefix) == 0) {
      taken.push_back(from->second);
      byDescriptor_.erase(from->second);
      from = byPath_.erase(from);
    }
  };
  if (const auto exact = byPath_.find(path); exact != byPath_.end()) {
    taken.push_back(exact->second);
    byDescriptor_.erase(exact->second);
    byPath_.erase(exact);
  }
  // Paths below were joined with one "/", so they all start with this prefix.
  const std::string below = path.empty() || path.back() == '/' ? path : path + "/";
  if (!below.empty()) takeRange(byPath_.lower_bound(below), below);
  return taken;
}

}  // namespace lorvane
