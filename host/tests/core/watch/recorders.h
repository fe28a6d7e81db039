#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/command/host_services.h"
#include "core/json.h"
#include "core/watch/fs_notifier.h"

namespace lorvane::testing_support {

using Clock = std::chrono::steady_clock;

// Stands in for the page: keeps every event with the time it left the host.
class RecordingEmitter final : public EventEmitter {
 public:
  struct Event {
    std::string name;
    Json payload;
    Clock::time_point at;
  };

  void emit(std::string_view event, Json payload) override {
    {
      std::lock_guard lock(mutex_);
      events_.push_back({std::string(event), std::move(payload), Clock::now()});
    }
    changed_.notify_all();
  }

  // Waits until `done` holds for the events so far or `timeout` passed; answers all of them.
  std::vector<Event> waitUntil(const std::function<bool(const std::vector<Event>&)>& done,
                               std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return done(events_); });
    return events_;
  }

  std::vector<Event> waitForCount(size_t count, std::chrono::milliseconds timeout) {
    return waitUntil([count](const std::vector<Event>& events) { return events.size() >= count; },
                     timeout);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
};

// Keeps every change a notifier reports.
class ChangeRecorder {
 public:
  FsNoticeHandler handler() {
    return [this](const FsNotice& notice) {
      if (const auto* change = std::get_if<FsChange>(&notice)) {
        {
          std::lock_guard lock(mutex_);
          changes_.push_back(*change);
        }
        changed_.notify_all();
      }
    };
  }

  // Waits up to five seconds for a change of `kind` naming `path`, and with `folder`, one
  // that says as much of whether the path is a folder.
  bool waitFor(FsChangeKind kind, const std::string& path,
               std::optional<bool> folder = std::nullopt) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5),
                             [&] { return containsLocked(kind, path, folder); });
  }

  bool contains(FsChangeKind kind, const std::string& path) {
    std::lock_guard lock(mutex_);
    return containsLocked(kind, path);
  }

  // Whether any change so far names a path for which `test` holds.
  bool anyPath(const std::function<bool(const std::string&)>& test) {
    std::lock_guard lock(mutex_);
    for (const FsChange& change : changes_) {
      for (const std::string& path : change.paths) {
        if (test(path)) return true;
      }
    }
    return false;
  }

 private:
  bool containsLocked(FsChangeKind kind, const std::string& path,
                      std::optional<bool> folder = std::nullopt) const {
    for (const FsChange& change : changes_) {
      if (change.kind != kind || (folder && change.folder != *folder)) continue;
      for (const std::string& reported : change.paths) {
        if (reported == path) return true;
      }
    }
    return false;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FsChange> changes_;
};

}  // namespace lorvane::testing_support
