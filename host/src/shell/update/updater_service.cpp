/*
 * Finds, downloads and installs updates on detached threads, whose outcomes return to the main
 * thread through answer. A check that finds a newer version files a Pending under a new handle;
 * download fills its private folder and verifies the package, and install verifies it again,
 * installs it and restarts the program. mutex_ guards the map and the claiming of an entry, while
 * the operation that holds busy works on the files without the lock. Closing a handle during an
 * operation leaves the removal of its files to release.
 */
#include "shell/update/updater_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "core/platform/export_files.h"
#include "shell/update/install.h"
#include "shell/update/manifest.h"
#include "shell/update/minisign.h"
#include "shell/update/update_messages.h"
#include "shell/update/version_order.h"

namespace lorvane::update {

// One update a check found. Its fields are written by the one operation that holds `busy`.
struct UpdaterService::Pending {
  // Filled before the Pending enters the map and only read afterwards: the url by the download,
  // the signature by both verifications.
  ManifestEntry entry;
  // A private folder holding the package; empty until the first download.
  std::string folder;
  // Says the folder is in use, so a start of the program meanwhile does not sweep it.
  FolderLock folderLock;
  std::string package;
  // Set by claim and cleared by release, both under the service's mutex.
  bool busy = false;
  // True only once the package's signature has verified, not when the transfer ends; install is
  // refused until then.
  bool downloaded = false;
  // The handle has left the map, so no later call can reach this entry and its files must go with
  // the last operation.
  bool closed = false;

  void removeFiles() {
    // With no folder there is nothing to do, so calling this twice, or before the first download,
    // is harmless.
    if (folder.empty()) return;
    std::error_code ignored;
    folderLock = FolderLock();
    // The error_code form reports a failed removal without throwing, as an exception leaving a
    // worker thread would end the program.
    std::filesystem::remove_all(folder, ignored);
    folder.clear();
    package.clear();
    downloaded = false;
  }
};

namespace {

constexpr const char* kDownloadEvent = "updater-download";
// Progress is sent in pieces of at least this much, so a fast download does not flood the page.
constexpr std::uint64_t kProgressStep = 64 * 1024;

std::string tempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  // Only an absolute TMPDIR is used; an unset, empty or relative one falls back to /tmp.
  return tmp && *tmp == '/' ? std::string(tmp) : std::string("/tmp");
}

// Reads the package from disk on every call, so the answer is about the file as it is now and not
// as it was at an earlier check.
Result<void> verifyPackage(const std::string& publicKey, const std::string& path,
                           const std::string& signatureText) {
  const auto key = parsePublicKey(publicKey);
  if (!key) return Result<void>::failure(std::string(kPublicKeyInvalid));
  const Result<Signature> signature = parseSignature(signatureText);
  if (!signature.ok()) return Result<void>::failure(signature.error());
  const auto digest = digestOfFile(path);
  if (!digest) return Result<void>::failure(std::string(kDiskFailedPrefix) + std::strerror(errno));
  return verifyDigest(*key, signature.value(), *digest);
}

}  // namespace

UpdaterService::UpdaterService(UpdateSettings settings, EventEmitter& events, UpdaterHooks hooks)
    : settings_(std::move(settings)), events_(events), hooks_(std::move(hooks)) {
  initialiseHttp();
}

void UpdaterService::answer(Done done, Outcome outcome) {
  // The task owns both the callback and the outcome, since the worker's own locals may be gone
  // when the main thread runs it.
  hooks_.toMainThread([done = std::move(done), outcome = std::move(outcome)]() mutable {
    done(std::move(outcome));
  });
}

void UpdaterService::check(Done done) {
  std::thread([this, done = std::move(done)]() mutable {
    if (!fetchableUrl(settings_.endpoint, settings_.manifestLimits)) {
      answer(std::move(done), Outcome::failure(packageUrlNotAllowed(settings_.endpoint)));
      return;
    }
    const Result<std::string> fetched = fetchText(settings_.endpoint, settings_.manifestLimits);
    if (!fetched.ok()) {
      answer(std::move(done), Outcome::failure(fetched.error()));
      return;
    }
    Result<ManifestEntry> parsed = parseManifest(fetched.value(), settings_.platform);
    if (!parsed.ok()) {
      answer(std::move(done), Outcome::failure(parsed.error()));
      return;
    }
    ManifestEntry entry = std::move(parsed).value();
    const auto offered = parseVersion(entry.version);
    const auto current = parseVersion(settings_.currentVersion);
    // Equal and older versions answer null, and so does a version that cannot be parsed. With
    // 1.2.0 running, 1.2.0-beta.1 orders before it and is not offered.
    if (!offered || !current || compareVersions(*offered, *current) <= 0) {
      answer(std::move(done), Outcome::success(nullptr));
      return;
    }
    // Tested before a handle exists, so the page is never offered an update whose address would be
    // refused.
    if (!fetchableUrl(entry.url, settings_.packageLimits)) {
      answer(std::move(done), Outcome::failure(packageUrlNotAllowed(entry.url)));
      return;
    }
    auto pending = std::make_shared<Pending>();
    // Built before the entry is moved into the Pending, which would leave these strings
    // unspecified.
    Json result{{"version", entry.version}, {"notes", entry.notes}};
    pending->entry = std::move(entry);
    {
      // Checks may run at the same time; one lock over both the number and the insertion gives
      // each its own handle.
      std::lock_guard lock(mutex_);
      const std::uint64_t handle = nextHandle_++;
      pending_[handle] = pending;
      result["handle"] = handle;
    }
    answer(std::move(done), Outcome::success(std::move(result)));
  }).detach();
}

// Refusals are answered directly through done, so a null result means the caller has nothing left
// to answer. A returned entry is marked busy and must be given back through release.
std::shared_ptr<UpdaterService::Pending> UpdaterService::claim(std::uint64_t handle,
                                                               bool needDownloaded, Done& done) {
  std::lock_guard lock(mutex_);
  const auto found = pending_.find(handle);
  if (found == pending_.end()) {
    done(Outcome::failure(std::string(kUnknownHandle)));
    return nullptr;
  }
  const std::shared_ptr<Pending>& pending = found->second;
  if (pending->busy) {
    done(Outcome::failure(std::string(kHandleBusy)));
    return nullptr;
  }
  if (needDownloaded && !pending->downloaded) {
    done(Outcome::failure(std::string(kNotDownloaded)));
    return nullptr;
  }
  // Set under the same lock as the test above, so two operations cannot both claim the entry.
  pending->busy = true;
  return pending;
}

void UpdaterService::release(const std::shared_ptr<Pending>& pending) {
  std::lock_guard lock(mutex_);
  pending->busy = false;
  // Closed while it worked: the files are its to remove.
  if (pending->closed) pending->removeFiles();
}

void UpdaterService::download(std::uint64_t handle, Done done) {
  std::shared_ptr<Pending> pending = claim(handle, false, done);
  if (!pending) return;
  // The thread holds its own shared pointer, which keeps the entry alive if close erases it from
  // the map meanwhile.
  std::thread([this, handle, pending, done = std::move(done)]() mutable {
    runDownload(handle, pending, std::move(done));
  }).detach();
}

void UpdaterService::runDownload(std::uint64_t handle, const std::shared_ptr<Pending>& pending,
                                 Done done) {
  // The files go while the entry is still busy, then it is released, then the page hears of it; a
  // retry made on hearing the failure finds the handle free. It moves done away, so each use must
  // leave the function.
  const auto fail = [&](std::string message) {
    pending->removeFiles();
    release(pending);
    answer(std::move(done), Outcome::failure(std::move(message)));
  };
  // A fresh private folder per download: nothing another user of the shared temporary
  // folder placed there can be written through or installed.
  pending->removeFiles();
  std::string folder = tempRoot() + "/lorvane-update-XXXXXX";
  // mkdtemp replaces the X's in place, so folder holds the real name from here on.
  if (!mkdtemp(folder.data())) return fail(std::string(kDiskFailedPrefix) + std::strerror(errno));
  pending->folder = folder;
  pending->folderLock = lockFolder(folder);
  pending->package = folder + "/package.deb";
  const int fd =
      ::open(pending->package.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail(std::string(kDiskFailedPrefix) + std::strerror(errno));

  // Bytes received since the last progress event; chunkLength is therefore an increment and not a
  // running total. Pieces of 16384 bytes send one event at every fourth, with 65536.
  std::uint64_t unsent = 0;
  const auto flush = [&] {
    if (unsent == 0) return;
    events_.emit(kDownloadEvent,
                 Json{{"handle", handle}, {"event", "progress"}, {"chunkLength", unsent}});
    unsent = 0;
  };
  DownloadListener listener;
  listener.started = [&](std::optional<std::uint64_t> total) {
    events_.emit(kDownloadEvent, Json{{"handle", handle},
                                      {"event", "started"},
                                      {"contentLength", total ? Json(*total) : Json(nullptr)}});
  };
  listener.received = [&](std::uint64_t length) {
    unsent += length;
    if (unsent >= kProgressStep) flush();
  };
  std::optional<std::string> failure =
      downloadToFile(pending->entry.url, fd, settings_.packageLimits, listener);
  // An earlier transfer failure is kept as the message; the sync brings out write errors that the
  // system had delayed.
  if (!failure && ::fsync(fd) != 0) failure = std::string(kDiskFailedPrefix) + std::strerror(errno);
  ::close(fd);
  // Sends the remainder below the step, so the chunk lengths add up to all that was received.
  flush();
  if (failure) return fail(std::move(*failure));
  // Says only that the transfer ended. Whether the package verified comes later, through done.
  events_.emit(kDownloadEvent, Json{{"handle", handle}, {"event", "finished"}});

  if (const Result<void> verified =
          verifyPackage(settings_.publicKey, pending->package, pending->entry.signature);
      !verified.ok()) {
    return fail(verified.error());
  }
  // Set before the release, so an install called from the answer finds the package ready and the
  // handle free.
  pending->downloaded = true;
  release(pending);
  answer(std::move(done), Outcome::success(nullptr));
}

void UpdaterService::install(std::uint64_t handle, Done done) {
  std::shared_ptr<Pending> pending = claim(handle, true, done);
  if (!pending) return;
  std::thread([this, pending, done = std::move(done)]() mutable {
    runInstall(pending, std::move(done));
  }).detach();
}

void UpdaterService::runInstall(const std::shared_ptr<Pending>& pending, Done done) {
  // Checked again: the package is installed only as it was when its signature verified.
  const Result<void> verified =
      verifyPackage(settings_.publicKey, pending->package, pending->entry.signature);
  std::optional<std::string> failure;
  if (!verified.ok()) failure = verified.error();
  // Taken before installing: once the running file is replaced, /proc/self/exe names a deleted
  // file.
  const std::string program = runningProgramPath();
  if (!failure && program.empty()) failure = std::string(kInstallFailedPrefix) + "/proc/self/exe";
  if (!failure) failure = installPackage(pending->package, program);
  // Installed: the package has no further use, and the restart leaves no one to remove it.
  if (!failure) pending->removeFiles();
  // After a failure the files and the downloaded flag stay, so install can be tried again without
  // another download.
  release(pending);
  if (failure) {
    answer(std::move(done), Outcome::failure(std::move(*failure)));
    return;
  }
  std::vector<std::string> args = runningArguments();
  // One task does both, in this order, so the page's answer is delivered before the program is
  // told to restart.
  hooks_.toMainThread([this, done = std::move(done), program, args = std::move(args)]() mutable {
    done(Outcome::success(nullptr));
    hooks_.restartInto(program, std::move(args));
  });
}

void UpdaterService::close(std::uint64_t handle) {
  std::lock_guard lock(mutex_);
  const auto found = pending_.find(handle);
  if (found == pending_.end()) return;
  // A copy, because erasing the map's entry may drop the only other reference.
  const std::shared_ptr<Pending> pending = found->second;
  pending_.erase(found);
  pending->closed = true;
  // A busy entry is left alone, as its operation is using the files; release sees closed and
  // removes them.
  if (!pending->busy) pending->removeFiles();
}

}  // namespace lorvane::update
