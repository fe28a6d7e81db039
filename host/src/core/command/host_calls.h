#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/command/call_args.h"
#include "core/command/host_services.h"
#include "core/command/outcome.h"
#include "core/json.h"
#include "core/watch/watch_state.h"

namespace lorvane {

// Where an entry's work runs, and so from which thread its one answer comes.
enum class RunsOn {
  // Runs to its end on the window thread and answers before the dispatch returns.
  Window,
  // Starts on the window thread and answers there later, once the user has (a dialog) or a
  // service has (the updater).
  WindowLater,
  // Runs on the blocking pool and answers from a pool thread.
  Pool,
  // Runs on the workspace watch's own thread, one sync after the other in the order they
  // came, and answers from there: watching a large tree would freeze the window.
  WatchSync,
};

// Whether an answer for this entry comes from a thread other than the window's, so that the
// channel must hand it to the window thread itself.
constexpr bool answersOffWindowThread(RunsOn runsOn) {
  return runsOn == RunsOn::Pool || runsOn == RunsOn::WatchSync;
}

// Receives the one answer of a call.
using Reply = std::function<void(Outcome)>;

// One call as its handler sees it: the typed reader over its argument record, and the record
// itself for the readers of larger records (menus, dialogs).
struct CallRequest {
  std::string_view name;
  const Json& args;
  CallArgs read;
};

// What a handler leaves to run on its entry's thread; it answers through the reply once.
using Job = std::function<void(Reply)>;
// Reads the arguments on the window thread (throwing ArgumentError, so that nothing runs) and
// returns the job that owns everything it needs.
using Handler = std::function<Job(const CallRequest&)>;

// A job that answers what `body` returns.
Job answering(std::function<Outcome()> body);
// A job that answers a value already known.
Job answered(Outcome outcome);

struct CallEntry {
  Caller caller;
  std::string name;
  RunsOn runsOn;
  // Followed by a description of what a job threw. Empty: the exception goes on to the
  // channel, which answers with its own message.
  std::string failurePrefix;
  Handler handler;
};

// Everything the page may call on the host: its commands and the shell's services, one entry
// each. Being in the table is what permits a call. Filled once at start-up, before the page
// can send anything; read on the window thread only.
class HostCalls {
 public:
  HostCalls(BlockingPool& pool, WorkspaceWatchState& workspaceWatch)
      : pool_(pool), workspaceWatch_(workspaceWatch) {}
  HostCalls(const HostCalls&) = delete;
  HostCalls& operator=(const HostCalls&) = delete;

  // A second entry of one caller under one name is a fault of the program: throws
  // std::logic_error.
  void add(CallEntry entry);

  // Nullptr when the table does not grant the call.
  const CallEntry* find(Caller caller, std::string_view name) const;
  // What the page is told of a call the table does not grant.
  static Outcome refusal(Caller caller, std::string_view name);

  // Answers through `reply` exactly once, from the thread the entry names; a rejection of the
  // arguments, before returning. Never throws for an entry with a failure prefix.
  void dispatch(const CallEntry& entry, const Json& args, Reply reply);

  // Looks the call up and dispatches it, or answers its refusal.
  void call(Caller caller, std::string_view name, const Json& args, Reply reply);

 private:
  BlockingPool& pool_;
  WorkspaceWatchState& workspaceWatch_;
  std::vector<CallEntry> entries_;
};

}  // namespace lorvane
