// scan_workspace_root on its bounded worst case beside the floor a plain walk sets.
//
// The tree: a root of 2000 entries (32 sub-folders, 1968 files) whose sub-folders hold 2000
// non-Markdown files each, so every probe reads its whole budget: 66,000 entries per scan.
// The floors read the same entries; the first also reads each entry's metadata (through
// links), the second only the names. Caches are warm: each scan after the first finds every
// entry in memory. At the end the program prints the scan's time over each floor's.
//
// LORVANE_BENCH_DIR chooses where the tree is built (default: the temporary folder).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "core/workspace/workspace_commands.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRootEntries = 2000;
constexpr int kSubfolders = 32;
constexpr int kSubfolderEntries = 2000;

void touch(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

class BenchTree {
 public:
  BenchTree() {
    const char* base = std::getenv("LORVANE_BENCH_DIR");
    std::string pattern =
        (base != nullptr ? fs::path(base) : fs::temp_directory_path()) / "lorvane-scan-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    for (int s = 0; s < kSubfolders; ++s) {
      const std::string sub = root_ + "/folder" + std::to_string(s);
      fs::create_directory(sub);
      for (int i = 0; i < kSubfolderEntries; ++i) touch(sub + "/data" + std::to_string(i) + ".txt");
    }
    for (int i = 0; i < kRootEntries - kSubfolders; ++i) {
      touch(root_ + "/note" + std::to_string(i) + (i % 2 == 0 ? ".md" : ".txt"));
    }
  }
  ~BenchTree() { fs::remove_all(root_); }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

const BenchTree& tree() {
  static const BenchTree instance;
  return instance;
}

enum class Metadata { Read, Skipped };

// Reads every entry of the root and of its sub-folders; answers how many there were.
long plainWalk(const std::string& root, Metadata metadata) {
  long entries = 0;
  DIR* dir = ::opendir(root.c_str());
  std::vector<std::string> subfolders;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    ++entries;
    if (metadata == Metadata::Read) {
      struct stat info;
      if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode)) {
        subfolders.push_back(root + "/" + entry->d_name);
      }
    } else if (entry->d_type == DT_DIR) {
      subfolders.push_back(root + "/" + entry->d_name);
    }
  }
  ::closedir(dir);
  for (const std::string& sub : subfolders) {
    DIR* child = ::opendir(sub.c_str());
    while (const dirent* entry = ::readdir(child)) {
      if (entry->d_name[0] == '.') continue;
      ++entries;
      if (metadata == Metadata::Read) {
        struct stat info;
        benchmark::DoNotOptimize(::fstatat(::dirfd(child), entry->d_name, &info, 0));
      }
    }
    ::closedir(child);
  }
  return entries;
}

void BM_ScanWorkspaceRoot(benchmark::State& state) {
  const std::string& root = tree().root();
  for (auto _ : state) {
    lorvane::Outcome outcome = lorvane::scanWorkspaceRoot(root);
    if (!outcome.ok()) state.SkipWithError(outcome.error().c_str());
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["entries"] = kRootEntries + kSubfolders * kSubfolderEntries;
}

void BM_PlainWalkWithMetadata(benchmark::State& state) {
  long entries = 0;
  for (auto _ : state) entries = plainWalk(tree().root(), Metadata::Read);
  state.counters["entries"] = static_cast<double>(entries);
}

void BM_PlainWalkNamesOnly(benchmark::State& state) {
  long entries = 0;
  for (auto _ : state) entries = plainWalk(tree().root(), Metadata::Skipped);
  state.counters["entries"] = static_cast<double>(entries);
}

BENCHMARK(BM_ScanWorkspaceRoot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalkWithMetadata)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalkNamesOnly)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's real time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        seconds_[run.benchmark_name()] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatios() const {
    const auto scan = seconds_.find("BM_ScanWorkspaceRoot");
    if (scan == seconds_.end()) return;
    for (const char* floor : {"BM_PlainWalkWithMetadata", "BM_PlainWalkNamesOnly"}) {
      if (const auto found = seconds_.find(floor); found != seconds_.end()) {
        std::printf("scan_workspace_root / %s = %.2f\n", floor, scan->second / found->second);
      }
    }
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tree();  // built before any timing
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  benchmark::Shutdown();
  return 0;
}
