// The cost of watching and the delay of change events.
//
// BM_StartRecursiveWatch: time to start a notifier and watch a tree of 20,000 folders
// recursively (100 folders of 199 sub-folders each, plus the root), and the inotify watches it
// holds. The per-user limit fs.inotify.max_user_watches must allow them: workspace_bench.sh
// raises it when it can.
// BM_WorkspaceEventDelay / BM_DocumentModifiedDelay: from a file change (just before the system
// call) to the event leaving the host through EventEmitter::emit, minus the quiet period
// the event waits by design (2.5 s / 800 ms); reported as "beyond_quiet_ms".
// BM_DocumentRemovedDelay: from deleting the watched document to its "removed" event, which
// does not wait.
//
// LORVANE_BENCH_DIR chooses where the trees are built (default: the temporary folder).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "core/watch/fs_notifier.h"
#include "core/watch/watch_state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTopFolders = 100;
constexpr int kSubfoldersEach = 199;  // 100 * (1 + 199) = 20,000 folders below the root

std::string makeScratch(const char* name) {
  const char* base = std::getenv("LORVANE_BENCH_DIR");
  std::string pattern = (base != nullptr ? fs::path(base) : fs::temp_directory_path()) / name;
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

class FolderTree {
 public:
  FolderTree() : root_(makeScratch("lorvane-watch-XXXXXX")) {
    for (int t = 0; t < kTopFolders; ++t) {
      const std::string top = root_ + "/top" + std::to_string(t);
      fs::create_directory(top);
      for (int s = 0; s < kSubfoldersEach; ++s)
        fs::create_directory(top + "/sub" + std::to_string(s));
    }
  }
  ~FolderTree() { fs::remove_all(root_); }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

// Records when the first event after arm() leaves the host.
class TimingEmitter final : public lorvane::EventEmitter {
 public:
  void emit(std::string_view event, lorvane::Json payload) override {
    std::lock_guard lock(mutex_);
    if (armed_ && !at_ && (expectedKind_.empty() || payload.value("kind", "") == expectedKind_)) {
      at_ = Clock::now();
      cv_.notify_all();
    }
    (void)event;
  }
  void arm(std::string expectedKind = {}) {
    std::lock_guard lock(mutex_);
    armed_ = true;
    at_.reset();
    expectedKind_ = std::move(expectedKind);
  }
  std::optional<Clock::time_point> wait(std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, timeout, [this] { return at_.has_value(); });
    armed_ = false;
    return at_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool armed_ = false;
  std::string expectedKind_;
  std::optional<Clock::time_point> at_;
};

void BM_StartRecursiveWatch(benchmark::State& state) {
  static const FolderTree tree;
  size_t watches = 0;
  for (auto _ : state) {
    lorvane::FsNotifierStart start = lorvane::startFsNotifier([](const lorvane::FsNotice&) {});
    if (!start.notifier) {
      state.SkipWithError(start.error.c_str());
      break;
    }
    if (auto error = start.notifier->watch(tree.root(), lorvane::WatchScope::Recursive)) {
      state.SkipWithError(error->c_str());
      break;
    }
    watches = start.notifier->systemWatchCount();
    state.PauseTiming();
    start.notifier.reset();  // closing is not part of starting
    state.ResumeTiming();
  }
  state.counters["inotify_watches"] = static_cast<double>(watches);
}

// Per iteration: `prepare` and a sync (untimed), then `change`; reports how long after the
// change the event of `kind` left the host, less `quiet`.
template <typename State, typename Prepare, typename Change>
void measureEventDelay(benchmark::State& state, State& watch, const std::string& path,
                       std::chrono::milliseconds quiet, const char* kind, Prepare prepare,
                       Change change) {
  TimingEmitter events;
  double beyondQuietMs = 0;
  int64_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    if (!watch.sync({path}, events).ok()) {
      state.SkipWithError("sync failed");
      break;
    }
    events.arm(kind);
    state.ResumeTiming();
    // Taken before the change: a "removed" can leave the host before the call returns.
    const Clock::time_point changed = Clock::now();
    change(round++);
    const auto emitted = events.wait(std::chrono::seconds(10));
    if (!emitted) {
      state.SkipWithError("no event");
      break;
    }
    const auto delay = std::chrono::duration<double, std::milli>(*emitted - changed) - quiet;
    beyondQuietMs += delay.count();
    state.SetIterationTime(std::chrono::duration<double>(*emitted - changed).count());
  }
  state.counters["beyond_quiet_ms"] =
      benchmark::Counter(beyondQuietMs, benchmark::Counter::kAvgIterations);
}

void BM_WorkspaceEventDelay(benchmark::State& state) {
  const std::string root = makeScratch("lorvane-wsdelay-XXXXXX");
  lorvane::WorkspaceWatchState watch;
  measureEventDelay(
      state, watch, root, lorvane::WORKSPACE_QUIET_DELAY, "", [] {},
      [&](int64_t i) { std::ofstream(root + "/n" + std::to_string(i) + ".md"); });
  fs::remove_all(root);
}

void BM_DocumentModifiedDelay(benchmark::State& state) {
  const std::string root = makeScratch("lorvane-docdelay-XXXXXX");
  const std::string doc = root + "/doc.md";
  std::ofstream(doc) << "start";
  lorvane::DocumentWatchState watch;
  measureEventDelay(
      state, watch, doc, lorvane::DOCUMENT_QUIET_DELAY, "modified", [] {},
      [&](int64_t) { std::ofstream(doc, std::ios::app) << "more"; });
  fs::remove_all(root);
}

void BM_DocumentRemovedDelay(benchmark::State& state) {
  const std::string root = makeScratch("lorvane-docdelay-XXXXXX");
  const std::string doc = root + "/doc.md";
  lorvane::DocumentWatchState watch;
  measureEventDelay(
      state, watch, doc, std::chrono::milliseconds(0), "removed",
      [&] { std::ofstream(doc) << "start"; }, [&](int64_t) { fs::remove(doc); });
  fs::remove_all(root);
}

BENCHMARK(BM_StartRecursiveWatch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WorkspaceEventDelay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
BENCHMARK(BM_DocumentModifiedDelay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK(BM_DocumentRemovedDelay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
