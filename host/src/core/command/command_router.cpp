/*
 * Answers a named command by way of a fixed table. Each row joins a name to a thread choice and a
 * bind function; dispatch finds the row, binds the arguments on the calling thread so that a bad
 * one is answered before any work starts, then runs the bound body in place, on the workspace
 * watch's thread or on the pool. Bodies only return an Outcome: dispatch sends the reply, and
 * runGuarded turns what a body throws into a failure. Bodies that use the services hold a
 * reference into the router, which must therefore outlive each queued body.
 */
#include "core/command/command_router.h"

#include <array>
#include <exception>
#include <optional>
#include <utility>

#include "core/command/call_args.h"
#include "core/command/command_messages.h"
#include "core/command/open_path.h"
#include "core/pdf_export/pdf_export.h"
#if LORVANE_WORKSPACE_SEARCH
#include "core/search/search_commands.h"
#endif
#include "core/text/text_commands.h"
#include "core/watch/watch_commands.h"
#include "core/workspace/workspace_commands.h"

namespace lorvane {
namespace {

using Body = std::function<Outcome()>;

// Window: runs to its end on the window thread before the handler returns. Task: runs on the
// blocking pool. WatchSync: runs on the workspace watch's own thread, one sync after the
// other in the order they came, since watching a large tree would freeze the window.
enum class RunsOn { Window, Task, WatchSync };

// A row is bound afresh for each call. The bound body has to own copies of its arguments, since
// the JSON is only borrowed while dispatch runs and a pool or watch body may start after that.
struct CommandSpec {
  std::string_view name;
  RunsOn runsOn;
  // Message prefix when a task's job fails instead of answering; unused for window commands.
  std::string_view jobFailurePrefix;
  // Reads the arguments (throwing ArgumentError) and returns the bound body.
  Body (*bind)(const CallArgs& args, CommandServices& services);
};

#if LORVANE_WORKSPACE_SEARCH
// Must match the rows below. A surplus row fails to compile, but a count too high compiles and
// leaves rows with an empty name and a null bind, which a call with an empty name would then find.
constexpr size_t kCommandCount = 14;
#else
constexpr size_t kCommandCount = 12;
#endif

const std::array<CommandSpec, kCommandCount> kCommands{{
    {"scan_workspace_root", RunsOn::Task, kScanFailedPrefix,
     [](const CallArgs& a, CommandServices&) -> Body {
       return [root = a.path("root")] { return scanWorkspaceRoot(root); };
     }},
    {"list_workspace_dir", RunsOn::Task, kScanFailedPrefix,
     [](const CallArgs& a, CommandServices&) -> Body {
       return [path = a.path("path")] { return listWorkspaceDir(path); };
     }},
    {"probe_workspace_subdirs", RunsOn::Task, kProbeFailedPrefix,
     [](const CallArgs& a, CommandServices&) -> Body {
       return [parent = a.path("parent"), subdirs = a.pathList("subdirs")] {
         return probeWorkspaceSubdirs(parent, subdirs);
       };
     }},
    {"find_first_markdown", RunsOn::Task, kFindFailedPrefix,
     [](const CallArgs& a, CommandServices&) -> Body {
       return [root = a.path("root")] { return findFirstMarkdown(root); };
     }},
    {"export_markdown_pdf", RunsOn::Task, kExportFailedPrefix,
     [](const CallArgs& a, CommandServices& s) -> Body {
       // The export asks about opened documents through a callback that may run on the pool while
       // read_text_file adds to the same record on the window thread; the record's own mutex
       // orders the two.
       return [&s, html = a.string("html"), outputPath = a.path("outputPath")] {
         return exportMarkdownPdf(html, outputPath, [&s](const FileIdentity& file) {
           return s.openedDocuments.contains(file);
         });
       };
     }},
    {"read_text_file",
     RunsOn::Window,
     {},
     [](const CallArgs& a, CommandServices& s) -> Body {
       return [&s, path = a.path("path")] {
         // Uses up the text read ahead, whichever path is asked for: if the first read names
         // another file, the launch file is later read from disk like the rest. May wait here for
         // a read still under way.
         std::optional<Outcome> ready = s.launchFile.takeReadAhead(path);
         Outcome text = ready ? std::move(*ready) : readTextFile(path);
         // Recorded before the answer goes out, so an export asked for after the page has the text
         // already finds the file listed. A failed read gave the page no text and is not recorded.
         if (text.ok()) s.openedDocuments.remember(path);
         return text;
       };
     }},
    {"sync_workspace_watch",
     RunsOn::WatchSync,
     {},
     [](const CallArgs& a, CommandServices& s) -> Body {
       return [&s, roots = a.pathList("roots")] {
         return syncWorkspaceWatch(s.workspaceWatch, roots, s.events);
       };
     }},
    {"sync_document_watch",
     RunsOn::Window,
     {},
     [](const CallArgs& a, CommandServices& s) -> Body {
       return [&s, paths = a.pathList("paths")] {
         return syncDocumentWatch(s.documentWatch, paths, s.events);
       };
     }},
    {"open_path_external",
     RunsOn::Window,
     {},
     [](const CallArgs& a, CommandServices& s) -> Body {
       return [&s, path = a.path("path")] { return openPathExternal(path, s.opener); };
     }},
    {"path_metadata",
     RunsOn::Window,
     {},
     [](const CallArgs& a, CommandServices&) -> Body {
       return [path = a.path("path")] { return pathMetadata(path); };
     }},
    {"take_launch_file",
     RunsOn::Window,
     {},
     [](const CallArgs&, CommandServices& s) -> Body {
       // Taking empties the state, so a second call answers JSON null, just as a start without a
       // file does.
       return [&s] {
         auto path = s.launchFile.take();
         return Outcome::success(path ? Json(*path) : Json(nullptr));
       };
     }},
    {"list_markdown_files",
     RunsOn::Window,
     {},
     [](const CallArgs& a, CommandServices&) -> Body {
       return [root = a.path("root")] { return listMarkdownFiles(root); };
     }},
#if LORVANE_WORKSPACE_SEARCH
    // Answer at once; the search itself runs on threads of its own.
    {"search_workspace",
     RunsOn::Window,
     {},
     [](const CallArgs& a, CommandServices& s) -> Body {
       // Mutable because running the body moves the request out of it; such a body is good for one
       // run.
       return [&s, request = searchRequestFrom(a)]() mutable {
         return searchWorkspace(s.searches, std::move(request));
       };
     }},
    {"cancel_workspace_search",
     RunsOn::Window,
     {},
     [](const CallArgs& a, CommandServices& s) -> Body {
       return [&s, id = a.string("searchId")] { return cancelWorkspaceSearch(s.searches, id); };
     }},
#endif
}};

// The pointer leads into the constant table, so the row and its texts stay valid after dispatch
// has returned.
const CommandSpec* findCommand(std::string_view name) {
  for (const CommandSpec& spec : kCommands) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

// Rethrows to learn the type: a std::runtime_error("disk full") gives "后台任务异常终止（disk full）", while
// a thrown int has no text and gives the first part alone.
std::string describeFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return std::string(kTaskAborted) + "（" + e.what() + "）";
  } catch (...) {
    return std::string(kTaskAborted);
  }
}

// Runs a body; an exception escaping it becomes `prefix` plus its description.
Outcome runGuarded(const Body& body, std::string_view prefix) {
  try {
    return body();
  } catch (...) {
    return Outcome::failure(std::string(prefix) + describeFailure(std::current_exception()));
  }
}

}  // namespace

void CommandRouter::dispatch(std::string_view name, const Json& args, ReplyFn reply) {
  const CommandSpec* spec = findCommand(name);
  if (spec == nullptr) {
    reply(Outcome::failure(std::string(kUnknownCommandPrefix) + std::string(name)));
    return;
  }
  Body body;
  try {
    // An argument error already carries its whole message, so it is answered without a prefix.
    body = spec->bind(CallArgs(Caller::Command, spec->name, args), services_);
  } catch (const ArgumentError& error) {
    reply(Outcome::failure(error.message));
    return;
  }
  if (spec->runsOn == RunsOn::Window) {
    reply(runGuarded(body, kCommandFailedPrefix));
    return;
  }
  // Rows of this kind leave their own prefix empty, so both failures below use the window
  // commands' prefix.
  if (spec->runsOn == RunsOn::WatchSync) {
    try {
      // The reply is copied into the job, not moved, because the catch below still needs it when
      // queueing throws.
      services_.workspaceWatch.runInOrder(
          [body = std::move(body), reply] { reply(runGuarded(body, kCommandFailedPrefix)); });
    } catch (...) {
      reply(Outcome::failure(std::string(kCommandFailedPrefix) +
                             describeFailure(std::current_exception())));
    }
    return;
  }
  try {
    // The prefix is a view of a constant with static lifetime, so the job may keep it without
    // copying the text.
    services_.pool.submit([body = std::move(body), reply, prefix = spec->jobFailurePrefix] {
      reply(runGuarded(body, prefix));
    });
  } catch (...) {
    // A job that could not be queued reads to the page like one that threw: the row's prefix, then
    // the description.
    reply(Outcome::failure(std::string(spec->jobFailurePrefix) +
                           describeFailure(std::current_exception())));
  }
}

}  // namespace lorvane
