#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/command/host_services.h"
#include "shell/update/update_settings.h"
#include "shell/updater.h"

namespace lorvane::update {

// What the updater needs of the shell around it.
struct UpdaterHooks {
  // Runs a task on the main thread. Any thread.
  std::function<void(std::function<void()>)> toMainThread;
  // Main thread: the update is installed; end this program and start `program` with `args`.
  std::function<void(std::string program, std::vector<std::string> args)> restartInto;
};

// The updater on Linux: the manifest and package over libcurl, the signature with libsodium,
// the install through install.h. Each operation runs on a thread of its own and answers on
// the main thread. Must outlive every operation it starts (the shell never destroys it).
class UpdaterService final : public Updater {
 public:
  UpdaterService(UpdateSettings settings, EventEmitter& events, UpdaterHooks hooks);

  void check(Done done) override;
  void download(std::uint64_t handle, Done done) override;
  void install(std::uint64_t handle, Done done) override;
  void close(std::uint64_t handle) override;

 private:
  struct Pending;
  std::shared_ptr<Pending> claim(std::uint64_t handle, bool needDownloaded, Done& done);
  void release(const std::shared_ptr<Pending>& pending);
  void answer(Done done, Outcome outcome);
  void runDownload(std::uint64_t handle, const std::shared_ptr<Pending>& pending, Done done);
  void runInstall(const std::shared_ptr<Pending>& pending, Done done);

  const UpdateSettings settings_;
  EventEmitter& events_;
  UpdaterHooks hooks_;
  std::mutex mutex_;
  std::map<std::uint64_t, std::shared_ptr<Pending>> pending_;
  std::uint64_t nextHandle_ = 1;
};

}  // namespace lorvane::update
