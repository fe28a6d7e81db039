/*
 * Keeps the table of permitted calls and runs them. An entry's handler reads the arguments on the
 * calling thread and returns a job; dispatch then starts that job on the thread the entry names. A
 * job receives the reply itself instead of returning an outcome, which lets it answer after it has
 * returned. Entries are looked up by caller and name together, and a call without an entry is
 * answered with a refusal.
 */
#include "core/command/host_calls.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "core/command/command_messages.h"

namespace lorvane {
namespace {

std::string describeFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return std::string(kTaskAborted) + "（" + e.what() + "）";
  } catch (...) {
    return std::string(kTaskAborted);
  }
}

// Runs a job; an exception escaping it becomes the prefix plus its description. A job that
// threw has not answered: its answer is the last thing it does.
void runGuarded(const Job& job, const Reply& reply, const std::string& prefix) {
  try {
    // The guard ends when the job returns: what a job's later callback throws, say once a dialog
    // closes, is not caught here.
    job(reply);
  } catch (...) {
    reply(Outcome::failure(prefix + describeFailure(std::current_exception())));
  }
}

}  // namespace

Job answering(std::function<Outcome()> body) {
  // The body finishes before the reply is called, so if it throws, the reply is still unused and
  // the guard's failure is the only answer.
  return [body = std::move(body)](const Reply& reply) { reply(body()); };
}

Job answered(Outcome outcome) {
  return [outcome = std::move(outcome)](const Reply& reply) { reply(outcome); };
}

void HostCalls::add(CallEntry entry) {
  // The same name may be listed once for each caller; only the pair has to be unique.
  if (find(entry.caller, entry.name) != nullptr) {
    throw std::logic_error("host call listed twice: " + entry.name);
  }
  // Growing the vector can move the entries, so a pointer from find holds only until the next add.
  entries_.push_back(std::move(entry));
}

const CallEntry* HostCalls::find(Caller caller, std::string_view name) const {
  for (const CallEntry& entry : entries_) {
    if (entry.caller == caller && entry.name == name) return &entry;
  }
  return nullptr;
}

Outcome HostCalls::refusal(Caller caller, std::string_view name) {
  const std::string_view prefix =
      caller == Caller::Command ? kUnknownCommandPrefix : kCallNotPermittedPrefix;
  return Outcome::failure(std::string(prefix) + std::string(name));
}

void HostCalls::dispatch(const CallEntry& entry, const Json& args, Reply reply) {
  Job job;
  try {
    // The request is a temporary that borrows the entry's name and the arguments; a job must copy
    // what it needs from it.
    job = entry.handler(CallRequest{entry.name, args, CallArgs(entry.caller, entry.name, args)});
  } catch (const ArgumentError& error) {
    reply(Outcome::failure(error.message));
    return;
  }
  switch (entry.runsOn) {
    case RunsOn::Window:
    case RunsOn::WindowLater:
      try {
        // With a prefix, runGuarded catches an ArgumentError from the job too, so the catch below
        // serves entries without one.
        if (entry.failurePrefix.empty()) {
          job(reply);
        } else {
          runGuarded(job, reply, entry.failurePrefix);
        }
      } catch (const ArgumentError& error) {
        // Arguments read as the job starts are read before anything is shown or done.
        reply(Outcome::failure(error.message));
      }
      return;
    case RunsOn::WatchSync:
      try {
        // The job gets its own copies of reply and prefix; the catch still uses the originals.
        workspaceWatch_.runInOrder([job = std::move(job), reply, prefix = entry.failurePrefix] {
          runGuarded(job, reply, prefix);
        });
      } catch (...) {
        reply(Outcome::failure(entry.failurePrefix + describeFailure(std::current_exception())));
      }
      return;
    case RunsOn::Pool:
      try {
        pool_.submit([job = std::move(job), reply, prefix = entry.failurePrefix] {
          runGuarded(job, reply, prefix);
        });
      } catch (...) {
        reply(Outcome::failure(entry.failurePrefix + describeFailure(std::current_exception())));
      }
      return;
  }
}

void HostCalls::call(Caller caller, std::string_view name, const Json& args, Reply reply) {
  const CallEntry* entry = find(caller, name);
  if (entry == nullptr) {
    reply(refusal(caller, name));
    return;
  }
  dispatch(*entry, args, std::move(reply));
}

}  // namespace lorvane
