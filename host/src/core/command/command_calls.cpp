/*
 * Registers the host's commands with HostCalls from one table. A call takes two steps: bind reads
 * the arguments and may throw ArgumentError, then the body it returns does the work from its own
 * captures. The arguments are read anew for each request, while the services are copied in at
 * registration. read_text_file and export_markdown_pdf are linked through openedDocuments: the
 * first records what the second asks about.
 */
#include "core/command/command_calls.h"

#include <array>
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

// bind is a plain function pointer, which lets the table be constexpr. Its lambdas therefore
// capture nothing and get the services as a parameter.
struct CommandSpec {
  std::string_view name;
  RunsOn runsOn;
  // Message prefix when the body throws instead of answering.
  std::string_view failurePrefix;
  // Reads the arguments (throwing ArgumentError) and returns the bound body.
  Body (*bind)(const CallArgs& args, const CommandServices& services);
};

#if LORVANE_WORKSPACE_SEARCH
// Must match the table, here 12 entries plus the two search commands. Too small a count does not
// compile; too large a one leaves trailing entries with an empty name and a null bind.
constexpr size_t kCommandCount = 14;
#else
constexpr size_t kCommandCount = 12;
#endif

constexpr std::array<CommandSpec, kCommandCount> kCommands{{
    {"scan_workspace_root", RunsOn::Pool, kScanFailedPrefix,
     [](const CallArgs& a, const CommandServices&) -> Body {
       // The capture is initialised while bind runs, so a bad argument throws before any body
       // exists, and the body holds its own copy of the path.
       return [root = a.path("root")] { return scanWorkspaceRoot(root); };
     }},
    {"list_workspace_dir", RunsOn::Pool, kScanFailedPrefix,
     [](const CallArgs& a, const CommandServices&) -> Body {
       return [path = a.path("path")] { return listWorkspaceDir(path); };
     }},
    {"probe_workspace_subdirs", RunsOn::Pool, kProbeFailedPrefix,
     [](const CallArgs& a, const CommandServices&) -> Body {
       return [parent = a.path("parent"), subdirs = a.pathList("subdirs")] {
         return probeWorkspaceSubdirs(parent, subdirs);
       };
     }},
    {"find_first_markdown", RunsOn::Pool, kFindFailedPrefix,
     [](const CallArgs& a, const CommandServices&) -> Body {
       return [root = a.path("root")] { return findFirstMarkdown(root); };
     }},
    {"export_markdown_pdf", RunsOn::Pool, kExportFailedPrefix,
     [](const CallArgs& a, const CommandServices& s) -> Body {
       // Only outputPath is read as a path; html is content, so it gets no NUL check.
       return [s, html = a.string("html"), outputPath = a.path("outputPath")] {
         // Answers whether a file is among the opened documents. It captures its own copy of the
         // services and so does not depend on the body's captures.
         return exportMarkdownPdf(html, outputPath, [s](const FileIdentity& file) {
           return s.openedDocuments.contains(file);
         });
       };
     }},
    {"read_text_file", RunsOn::Window, kCommandFailedPrefix,
     [](const CallArgs& a, const CommandServices& s) -> Body {
       return [s, path = a.path("path")] {
         // A result read ahead for this path is used when there is one; otherwise the file is read
         // now.
         std::optional<Outcome> ready = s.launchFile.takeReadAhead(path);
         Outcome text = ready ? std::move(*ready) : readTextFile(path);
         // Comes after the read, so that a path whose read failed is not remembered as opened and
         // does not change what the export's check answers.
         if (text.ok()) s.openedDocuments.remember(path);
         return text;
       };
     }},
    {"sync_workspace_watch", RunsOn::WatchSync, kCommandFailedPrefix,
     [](const CallArgs& a, const CommandServices& s) -> Body {
       return [s, roots = a.pathList("roots")] {
         return syncWorkspaceWatch(s.workspaceWatch, roots, s.events);
       };
     }},
    {"sync_document_watch", RunsOn::Window, kCommandFailedPrefix,
     [](const CallArgs& a, const CommandServices& s) -> Body {
       return [s, paths = a.pathList("paths")] {
         return syncDocumentWatch(s.documentWatch, paths, s.events);
       };
     }},
    {"open_path_external", RunsOn::Window, kCommandFailedPrefix,
     [](const CallArgs& a, const CommandServices& s) -> Body {
       return [s, path = a.path("path")] { return openPathExternal(path, s.opener); };
     }},
    {"path_metadata", RunsOn::Window, kCommandFailedPrefix,
     [](const CallArgs& a, const CommandServices&) -> Body {
       return [path = a.path("path")] { return pathMetadata(path); };
     }},
    {"take_launch_file", RunsOn::Window, kCommandFailedPrefix,
     [](const CallArgs&, const CommandServices& s) -> Body {
       return [s] {
         // The page asks once its listener for handed-over paths is in place.
         s.handOvers.pageListens();
         auto path = s.launchFile.take();
         // Having no launch file is a success that carries JSON null, not an error.
         return Outcome::success(path ? Json(*path) : Json(nullptr));
       };
     }},
    {"list_markdown_files", RunsOn::Window, kCommandFailedPrefix,
     [](const CallArgs& a, const CommandServices&) -> Body {
       return [root = a.path("root")] { return listMarkdownFiles(root); };
     }},
#if LORVANE_WORKSPACE_SEARCH
    // Answer at once; the search itself runs on threads of its own.
    {"search_workspace", RunsOn::Window, kCommandFailedPrefix,
     [](const CallArgs& a, const CommandServices& s) -> Body {
       // mutable allows the request to be moved out of the capture. The body is therefore good for
       // one run: a second would pass on a moved-from request.
       return [s, request = searchRequestFrom(a)]() mutable {
         return searchWorkspace(s.searches, std::move(request));
       };
     }},
    {"cancel_workspace_search", RunsOn::Window, kCommandFailedPrefix,
     [](const CallArgs& a, const CommandServices& s) -> Body {
       // The id is an ordinary string, not a path, so NUL is not refused here.
       return [s, id = a.string("searchId")] { return cancelWorkspaceSearch(s.searches, id); };
     }},
#endif
}};

}  // namespace

void addCommandCalls(HostCalls& calls, CommandServices services) {
  for (const CommandSpec& spec : kCommands) {
    // Name and prefix are turned into strings of their own, as the table holds only views.
    calls.add({Caller::Command, std::string(spec.name), spec.runsOn,
               std::string(spec.failurePrefix),
               [bind = spec.bind, services](const CallRequest& request) {
                 // bind is evaluated before answering is entered, so an ArgumentError leaves this
                 // handler directly and neither answering nor the body runs.
                 return answering(bind(request.read, services));
               }});
  }
}

}  // namespace lorvane
