#include "core/search/workspace_search.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>
#include <utility>

#include "core/search/hit_lines.h"
#include "core/search/search_messages.h"
#include "core/search/search_walk.h"
#include "core/text/file_text.h"
#include "core/text/utf8.h"
#include "core/workspace/workspace_limits.h"

namespace lorvane {

using Clock = std::chrono::steady_clock;

// Folders' worth of files found and not yet searched, each holding one folder descriptor: bounds
// the descriptors one search holds. Files go in batches, so a reader takes the queue's lock once
// for several files.
constexpr size_t kBatchesAhead = 48;
constexpr size_t kFilesPerBatch = 16;
constexpr std::chrono::milliseconds kProgressInterval{200};

SearchLimits defaultSearchLimits() {
  SearchLimits limits;
  limits.entriesPerFolder = MAX_LIST_ENTRIES;
  limits.depth = PROBE_MAX_DEPTH;
  return limits;
}

struct SearchRun {
  SearchRun(SearchRequest request, std::shared_ptr<const SearchMatcher> m, SearchLimits l,
            EventEmitter& e)
      : roots(std::move(request.roots)),
        searchId(std::move(request.searchId)),
        matcher(std::move(m)),
        limits(l),
        events(e) {}

  const std::vector<std::string> roots;
  const std::string searchId;
  const std::shared_ptr<const SearchMatcher> matcher;
  const SearchLimits limits;
  EventEmitter& events;

  // Readers and the walk stop once this is set: by a cancel, the hit limit or the end.
  std::atomic<bool> stop{false};
  std::atomic<size_t> filesSearched{0};
  std::atomic<size_t> unreadable{0};
  std::atomic<size_t> hitsGranted{0};
  std::atomic<bool> hitLimitReached{false};
  std::atomic<bool> finished{false};  // the last event is out and every thread but the sender ended

  std::mutex mutex;                       // guards everything below
  std::condition_variable wake;           // the sender: hits, a cancel, the end
  std::condition_variable queueHasFiles;  // the readers wait on it
  std::condition_variable queueHasRoom;   // the walk waits on it
  std::deque<FolderFiles> queue;
  bool walkDone = false;
  bool cancelled = false;
  size_t readersLeft = 0;
  Json pending = Json::array();
  bool walkLimitReached = false;

  std::thread sender;

  // Everyone waiting on the queue looks again: it has ended, or the search has.
  void wakeQueue() {
    queueHasFiles.notify_all();
    queueHasRoom.notify_all();
  }

  void requestCancel() {
    {
      std::lock_guard lock(mutex);
      cancelled = true;
    }
    stop.store(true);
    wake.notify_all();
    wakeQueue();
  }

  bool push(FolderFiles file) {
    std::unique_lock lock(mutex);
    queueHasRoom.wait(lock, [&] { return queue.size() < kBatchesAhead || stop.load(); });
    if (stop.load()) return false;
    queue.push_back(std::move(file));
    lock.unlock();
    queueHasFiles.notify_one();
    return true;
  }

  std::optional<FolderFiles> pop() {
    std::unique_lock lock(mutex);
    queueHasFiles.wait(lock, [&] { return !queue.empty() || walkDone || stop.load(); });
    if (stop.load() || queue.empty()) return std::nullopt;
    const bool wasFull = queue.size() == kBatchesAhead;
    FolderFiles file = std::move(queue.front());
    queue.pop_front();
    lock.unlock();
    if (wasFull) queueHasRoom.notify_one();
    return file;
  }

  // How many of `wanted` hits may still be sent; reaching the limit stops the search.
  size_t grantHits(size_t wanted) {
    size_t before = hitsGranted.load();
    size_t granted = 0;
    do {
      granted = std::min(wanted, limits.hitsInAll - std::min(before, limits.hitsInAll));
    } while (!hitsGranted.compare_exchange_weak(before, before + granted));
    if (granted < wanted || before + granted >= limits.hitsInAll) {
      if (granted < wanted) hitLimitReached.store(true);
      if (before + granted >= limits.hitsInAll) {
        hitLimitReached.store(true);
        stop.store(true);
        wakeQueue();
      }
    }
    return granted;
  }

  void walk() {
    const SearchWalkReport report =
        walkMarkdownFiles(roots, {limits.entriesPerFolder, limits.depth}, kFilesPerBatch, stop,
                          [this](FolderFiles files) { return push(std::move(files)); });
    unreadable.fetch_add(report.unreadable);
    std::lock_guard lock(mutex);
    walkDone = true;
    walkLimitReached = report.limitReached;
    wakeQueue();
  }

  void read() {
    std::string buffer;
    std::vector<MatchSpan> spans;
    std::optional<OpenedFile> file;
    while (std::optional<FolderFiles> batch = pop()) {
      for (size_t i = 0; i < batch->size() && !stop.load(std::memory_order_relaxed); ++i) {
        file.reset();
        const FolderFiles::Open opened = batch->open(i, file);
        if (opened == FolderFiles::Open::kFailed) unreadable.fetch_add(1);
        if (opened != FolderFiles::Open::kOpened) continue;
        size_t length = 0;
        const OpenedFile::Read status = file->readAll(buffer, length, stop);
        if (status == OpenedFile::Read::kFailed) unreadable.fetch_add(1);
        if (status != OpenedFile::Read::kRead) continue;
        file.reset();
        search(*batch, i, std::string_view(buffer.data(), length), spans);
        filesSearched.fetch_add(1, std::memory_order_relaxed);
      }
    }
    std::lock_guard lock(mutex);
    --readersLeft;
    wake.notify_all();
  }

  // Searches one file's text as the reader shows it: valid UTF-8 as it is (most files, no
  // copy), anything else decoded exactly as a document is opened.
  void search(const FolderFiles& batch, size_t index, std::string_view bytes,
              std::vector<MatchSpan>& spans) {
    std::string decoded;
    std::string_view text = bytes;
    if (!isValidUtf8(bytes)) {
      decoded = decodeFileText(std::string(bytes)).content;
      text = decoded;
    }
    spans.clear();
    matcher->findAll(text, limits.hitsPerFile + 1, spans);
    if (spans.empty()) return;
    const bool capped = spans.size() > limits.hitsPerFile;
    spans.resize(grantHits(std::min(spans.size(), limits.hitsPerFile)));
    if (spans.empty()) return;
    Json matches = Json::array();
    for (HitLine& hit : describeHits(text, spans)) {
      matches.push_back(Json{{"line", hit.line},
                             {"column", hit.column},
                             {"length", hit.length},
                             {"preview", std::move(hit.preview)},
                             {"previewStart", hit.previewStart}});
    }
    Json group{{"path", batch.path(index)}, {"matches", std::move(matches)}, {"capped", capped}};
    std::lock_guard lock(mutex);
    if (pending.empty()) wake.notify_all();
    pending.push_back(std::move(group));
  }

  Json payload(Json hits, bool done) {
    Json value{{"searchId", searchId},
               {"hits", std::move(hits)},
               {"done", done},
               {"filesSearched", filesSearched.load()},
               {"unreadable", unreadable.load()}};
    if (done) {
      value["hitLimitReached"] = hitLimitReached.load();
      value["walkLimitReached"] = walkLimitReached;
      value["cancelled"] = cancelled;
    }
    return value;
  }

  // The sender: starts the walk and the readers, then sends what they find in batches until
  // they end or the search is cancelled.
  void send() {
    std::vector<std::thread> workers;
    const size_t readers = limits.threads != 0
                               ? limits.threads
                               : std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 12);
    {
      std::lock_guard lock(mutex);
      readersLeft = readers;
    }
    size_t started = 0;
    bool walking = false;
    try {
      for (; started < readers; ++started) workers.emplace_back([this] { read(); });
      workers.emplace_back([this] { walk(); });
      walking = true;
    } catch (...) {
      // Fewer threads than planned: the readers that did start finish what there is.
      std::lock_guard lock(mutex);
      readersLeft -= readers - started;
      walkDone = !walking;
      wakeQueue();
    }

    Clock::time_point lastSent = Clock::now() - limits.batchInterval;
    size_t lastFiles = 0;
    std::unique_lock lock(mutex);
    for (;;) {
      const bool over = readersLeft == 0 || cancelled;
      const Clock::time_point now = Clock::now();
      const bool hitsDue = !pending.empty() && now - lastSent >= limits.batchInterval;
      const bool progressDue =
          filesSearched.load() != lastFiles && now - lastSent >= kProgressInterval;
      if (over || hitsDue || progressDue) {
        Json hits = Json::array();
        if (!cancelled) std::swap(hits, pending);
        const bool done = over;
        Json value = payload(std::move(hits), done);
        lastFiles = value["filesSearched"].get<size_t>();
        lock.unlock();
        events.emit(kSearchResultsEvent, std::move(value));
        lastSent = Clock::now();
        lock.lock();
        if (done) break;
        continue;
      }
      const auto deadline = lastSent + (pending.empty() ? kProgressInterval : limits.batchInterval);
      wake.wait_until(lock, deadline);
    }
    stop.store(true);
    wakeQueue();
    lock.unlock();
    for (std::thread& worker : workers) worker.join();
    std::lock_guard closing(mutex);
    queue.clear();
    finished.store(true);
  }
};

WorkspaceSearches::WorkspaceSearches(EventEmitter& events, SearchLimits limits)
    : events_(events), limits_(limits) {}

WorkspaceSearches::~WorkspaceSearches() {
  for (const auto& run : runs_) run->requestCancel();
  for (const auto& run : runs_) {
    if (run->sender.joinable()) run->sender.join();
  }
}

void WorkspaceSearches::reapFinished() {
  std::erase_if(runs_, [](const std::shared_ptr<SearchRun>& run) {
    // Only once its readers are gone, so joining never waits on the caller's thread.
    if (!run->finished.load()) return false;
    if (run->sender.joinable()) run->sender.join();
    return true;
  });
}

std::optional<std::string> WorkspaceSearches::start(SearchRequest request) {
  auto compiled = SearchMatcher::compile(request.query);
  if (auto* message = std::get_if<std::string>(&compiled)) return *message;
  for (const auto& run : runs_) run->requestCancel();
  reapFinished();
  auto run = std::make_shared<SearchRun>(std::move(request),
                                         std::get<std::shared_ptr<const SearchMatcher>>(compiled),
                                         limits_, events_);
  try {
    run->sender = std::thread([run] { run->send(); });
  } catch (const std::exception&) {
    return std::string(kNoSearchThread);
  }
  runs_.push_back(std::move(run));
  return std::nullopt;
}

void WorkspaceSearches::cancel(const std::string& searchId) {
  for (const auto& run : runs_) {
    if (run->searchId == searchId) run->requestCancel();
  }
  reapFinished();
}

}  // namespace lorvane
