// One workspace search over a folder, timed from the call to its last event, as the page would
// see it: prints the total, the time to the first batch with hits, and the counts. The side by
// side runs against ripgrep are in workspace_search_bench.py.
//
//   workspace_search_bench ROOT WORD [--regex] [--case]

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "core/search/workspace_search.h"

namespace {

using Clock = std::chrono::steady_clock;

class TimingEmitter final : public lorvane::EventEmitter {
 public:
  void emit(std::string_view, lorvane::Json payload) override {
    const auto now = Clock::now();
    std::lock_guard lock(mutex_);
    for (const auto& group : payload["hits"]) {
      if (!firstHit_) firstHit_ = now;
      hits_ += group["matches"].size();
      ++files_;
    }
    if (payload["done"].get<bool>()) {
      done_ = now;
      searched_ = payload["filesSearched"].get<size_t>();
      changed_.notify_all();
    }
  }

  void waitForDone() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_.has_value(); });
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Clock::time_point> firstHit_, done_;
  size_t hits_ = 0, files_ = 0, searched_ = 0;
};

double msSince(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ROOT WORD [--regex] [--case]\n", argv[0]);
    return 2;
  }
  lorvane::SearchQuery query{argv[2], lorvane::LetterCase::kIgnored, lorvane::WordRule::kAnywhere,
                             lorvane::QueryKind::kLiteral};
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--regex") == 0) query.kind = lorvane::QueryKind::kRegex;
    if (std::strcmp(argv[i], "--case") == 0) query.letterCase = lorvane::LetterCase::kMatched;
  }
  TimingEmitter events;
  const auto start = Clock::now();
  {
    lorvane::WorkspaceSearches searches(events);
    if (auto message = searches.start({{argv[1]}, query, "bench"})) {
      std::fprintf(stderr, "%s\n", message->c_str());
      return 1;
    }
    events.waitForDone();
  }
  std::printf(
      "{\"total_ms\": %.1f, \"first_hit_ms\": %.1f, \"hits\": %zu, \"files_with_hits\": %zu, "
      "\"files_searched\": %zu}\n",
      msSince(start, *events.done_), events.firstHit_ ? msSince(start, *events.firstHit_) : -1.0,
      events.hits_, events.files_, events.searched_);
  return 0;
}
