#include "shell/gtk/gtk_shell.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/command/command_calls.h"
#include "core/command/launch_file_state.h"
#include "core/command/thread_pool.h"
#include "core/pdf_export/pdf_export.h"
#include "core/platform/child_process.h"
#include "core/search/workspace_search.h"
#include "core/watch/watch_state.h"
#include "shell/app_identity.h"
#include "shell/app_version.h"
#include "shell/gtk/file_drop.h"
#include "shell/gtk/gio_opener.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/gtk_dialogs.h"
#include "shell/gtk/gtk_native_menu.h"
#include "shell/gtk/main_thread.h"
#include "shell/gtk/main_window.h"
#include "shell/gtk/page_channel.h"
#include "shell/gtk/page_schemes.h"
#include "shell/gtk/render_node.h"
#include "shell/gtk/window_icon.h"
#include "shell/gtk/window_memory.h"
#include "shell/page_origin.h"
#include "shell/shell_calls.h"
#include "shell/shell_messages.h"
#include "shell/update/install.h"
#include "shell/update/updater_service.h"

namespace lorvane::gtk {
namespace {

bool switchedOn(const char* variable) {
  const char* value = std::getenv(variable);
  return value && std::strcmp(value, "1") == 0;
}

bool automationRequested() {
  return switchedOn("LORVANE_AUTOMATION");
}

// Under automation each start is its own program, so tests run side by side; a test of the
// one-window behaviour asks for it back.
GApplicationFlags applicationFlags() {
  if (automationRequested() && !switchedOn("LORVANE_SINGLE_INSTANCE")) {
    return G_APPLICATION_NON_UNIQUE;
  }
  return G_APPLICATION_HANDLES_OPEN;
}

// The web process's memory limit is the machine's memory. WebKit's own is 3 GB at most, and
// above half of that the web process releases its critical memory at each check, in one task:
// while a 20 MB document (about 2.5 GB) was read, the window froze for 3–4 s at every check,
// about every 30 s. A reader holds one page, and what such a release frees is needed again at
// once.
using MemoryPressurePtr =
    std::unique_ptr<WebKitMemoryPressureSettings, decltype(&webkit_memory_pressure_settings_free)>;

MemoryPressurePtr readerMemoryPressure() {
  MemoryPressurePtr settings(webkit_memory_pressure_settings_new(),
                             &webkit_memory_pressure_settings_free);
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    const unsigned long long megabytes = static_cast<unsigned long long>(pages) *
                                         static_cast<unsigned long long>(pageSize) / (1024 * 1024);
    // Never below WebKit's own limit, which is the smaller of this and 3 GB.
    const guint limit = static_cast<guint>(std::min<unsigned long long>(megabytes, G_MAXUINT));
    if (limit > webkit_memory_pressure_settings_get_memory_limit(settings.get())) {
      webkit_memory_pressure_settings_set_memory_limit(settings.get(), limit);
    }
  }
  return settings;
}

// Local storage survives restarts only with explicit data and cache folders.
GObjectPtr<WebKitWebContext> createContext(bool automation) {
  GCharPtr dataDir(g_build_filename(g_get_user_data_dir(), "lorvane", nullptr));
  GCharPtr cacheDir(g_build_filename(g_get_user_cache_dir(), "lorvane", nullptr));
  GObjectPtr<WebKitWebsiteDataManager> data =
      GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
          "base-data-directory", dataDir.get(), "base-cache-directory", cacheDir.get(), nullptr));
  const auto pressure = readerMemoryPressure();
  GObjectPtr<WebKitWebContext> context = GObjectPtr<WebKitWebContext>::adopt(
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data.get(),
                                      "memory-pressure-settings", pressure.get(), nullptr)));
  webkit_web_context_set_sandbox_enabled(context.get(), TRUE);
  // One local page that is never navigated away from: no back-forward or resource caches.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_set_automation_allowed(context.get(), automation ? TRUE : FALSE);
  registerPageSchemes(context.get());
  return context;
}

GObjectPtr<WebKitUserContentManager> createContentManager() {
  auto content = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  // Defined before any page script runs and not writable, so no element id can stand in.
  static constexpr char kHostInfo[] =
      "Object.defineProperty(window,'__lorvaneHost',{value:Object.freeze({platform:'linux'}),"
      "writable:false,configurable:false,enumerable:false});";
  WebKitUserScript* script =
      webkit_user_script_new(kHostInfo, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content.get(), script);
  webkit_user_script_unref(script);
  return content;
}

GObjectPtr<WebKitSettings> createSettings() {
  auto settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
  webkit_settings_set_javascript_can_access_clipboard(settings.get(), TRUE);
  webkit_settings_set_enable_developer_extras(settings.get(),
                                              std::getenv("LORVANE_DEVTOOLS") ? TRUE : FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings.get(), FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings.get(), FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(
      settings.get(), std::getenv("LORVANE_CONSOLE") ? TRUE : FALSE);
  // Without a GPU, compositing would run on an emulated one: the processor draws faster alone.
  if (gpuAccess() == GpuAccess::None) {
    webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  return settings;
}

void setWindowIcon(GtkWindow* window) {
  if (GObjectPtr<GdkPixbuf> icon = GObjectPtr<GdkPixbuf>::adopt(loadWindowIcon())) {
    gtk_window_set_icon(window, icon.get());
    return;
  }
  // Should the built-in image be unreadable, the desktop's icon theme may still have one.
  gtk_window_set_icon_name(window, "lorvane");
}

struct PolicyContext {
  Opener* opener;
};

gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                      gpointer data) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const NavigationVerdict verdict = judgeMainFrameNavigation(uri ? uri : "");
  if (verdict == NavigationVerdict::Allow &&
      type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // Only a click by the user may reach the default browser; a document cannot open one.
  if (verdict == NavigationVerdict::OpenExternally &&
      webkit_navigation_action_is_user_gesture(action)) {
    // A click has no one to tell of a failure, as before.
    (void)static_cast<PolicyContext*>(data)->opener->openUrl(uri);
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void allowAutomation(WebKitWebContext* context, WebKitWebView* view) {
  g_signal_connect(
      context, "automation-started",
      G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer viewData) {
        WebKitApplicationInfo* info = webkit_application_info_new();
        webkit_application_info_set_name(info, identity::kProductName);
        webkit_application_info_set_version(info, LORVANE_VERSION_MAJOR, LORVANE_VERSION_MINOR,
                                            LORVANE_VERSION_PATCH);
        webkit_automation_session_set_application_info(session, info);
        webkit_application_info_unref(info);
        g_signal_connect(session, "create-web-view",
                         G_CALLBACK(+[](WebKitAutomationSession*, gpointer v) {
                           return static_cast<WebKitWebView*>(v);
                         }),
                         viewData);
      }),
      view);
}

WebKitWebView* newWebView(WebKitWebContext* context, WebKitUserContentManager* content,
                          WebKitSettings* settings, bool automation) {
  GObject* view = G_OBJECT(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
      settings, "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
  if (!view) throw ShellStartError(kNoWebView);
  // Sunk here so that the shell's reference outlives the window that contains the view.
  return WEBKIT_WEB_VIEW(g_object_ref_sink(view));
}

// The program to start once the loop has ended, after an update was installed.
struct Restart {
  std::string program;
  std::vector<std::string> args;
};

// Everything that lives while the window is open. Built on the application's activation and
// taken down after its loop has ended; members are destroyed in reverse order, the window
// before the view it contains. Main thread only.
class Shell {
 public:
  Shell(GtkApplication* application, const CommandLine& commandLine,
        std::optional<Restart>& restart)
      : automation_(automationRequested()),
        context_(createContext(automation_)),
        content_(createContentManager()),
        settings_(createSettings()),
        view_(GObjectPtr<WebKitWebView>::adopt(
            newWebView(context_.get(), content_.get(), settings_.get(), automation_))),
        // Jobs and delayed change events may still be under way when the loop ends; the pool
        // and the emitter they call stay alive until the process is gone.
        pool_(*new ThreadPool()),
        events_(*new PageEventEmitter(view_.get())),
        window_(application, view_.get(), events_),
        policy_{&opener_},
        dialogs_(window_.window()),
        drops_(GTK_WIDGET(view_.get()), events_),
        menu_(application, window_.window(), window_.overlay(), view_.get(), events_,
              [this](const MenuColor& background) {
                memory_.setBackground({background.red, background.green, background.blue});
              }),
        // Like the pool: a search under way when the loop ends goes on with the process.
        searches_(*new WorkspaceSearches(events_)),
        calls_(pool_, workspaceWatch_),
        // Like the pool, its operations may outlive the window; it stays with the process.
        updater_(*new update::UpdaterService(
            update::updateSettings(), events_,
            {runOnMainThread,
             [this, &restart](std::string program, std::vector<std::string> args) {
               restart = Restart{std::move(program), std::move(args)};
               // Through the page's own close, so it keeps its session first.
               window_.close();
             }})),
        channel_(view_.get(), content_.get(), calls_) {
    addCommandCalls(calls_, {launchFile_, handOvers_, workspaceWatch_, documentWatch_, opener_,
                             events_, openedDocuments_, &searches_});
    addShellCalls(calls_, {window_, opener_, dialogs_, menu_, &updater_});
    WebKitWebView* view = view_.get();
    GtkWindow* window = window_.window();
    g_signal_connect(view, "decide-policy", G_CALLBACK(decidePolicy), &policy_);
    g_signal_connect(view, "create",
                     G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*,
                                    gpointer) -> GtkWidget* { return nullptr; }),
                     nullptr);
    // WebKit's own menu offers Back, Reload and the like, which would throw the page's tabs
    // away; the page draws its own menu on the contextmenu event instead.
    g_signal_connect(view, "context-menu",
                     G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                    WebKitHitTestResult*, gpointer) -> gboolean { return TRUE; }),
                     nullptr);
    // The automation driver closes its session this way; it does not wait on the page.
    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
    g_signal_connect(view, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView* crashed, WebKitWebProcessTerminationReason,
                                    gpointer handOvers) {
                       // The new page listens to nothing until it says so.
                       static_cast<HandOvers*>(handOvers)->pageLoading();
                       webkit_web_view_load_uri(crashed, identity::kPageEntry);
                     }),
                     &handOvers_);
    // Nothing reaches the page once its window is gone.
    g_signal_connect_swapped(window, "destroy",
                             G_CALLBACK(+[](PageEventEmitter* events) { events->detach(); }),
                             &events_);
    if (automation_) allowAutomation(context_.get(), view);

    // Setup: runs before the loop handles any message from the page. The launch file is read
    // while the web view starts.
    launchFile_.store(commandLine.launchFile);
    launchFile_.readAhead(pool_);

    // Before the first frame: the size and place it had, in the colour the page last showed.
    memory_.attach(window, view);
    webkit_web_view_load_uri(view, identity::kPageEntry);
    window_.present();

    setWindowIcon(window);
  }

  // Another start of the program handed over its files or folders: the page takes them as it
  // takes a drop (files in tabs, folders as workspace roots), and the window comes forward.
  void openPaths(const std::vector<std::string>& paths) {
    handOvers_.offer(paths);
    window_.present();
  }

  void bringForward() { window_.present(); }

 private:
  bool automation_;
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitUserContentManager> content_;
  GObjectPtr<WebKitSettings> settings_;
  GObjectPtr<WebKitWebView> view_;
  ThreadPool& pool_;
  PageEventEmitter& events_;
  GioOpener opener_;
  WindowMemory memory_;
  MainWindow window_;
  PolicyContext policy_;
  GtkDialogs dialogs_;
  FileDropRelay drops_;
  GtkNativeMenu menu_;
  LaunchFileState launchFile_;
  HandOvers handOvers_{[this](const std::vector<std::string>& paths) {
    events_.emit(kWindowFileDropEvent, fileDropPayload(paths));
  }};
  WorkspaceWatchState workspaceWatch_;
  DocumentWatchState documentWatch_;
  OpenedDocuments openedDocuments_;
  WorkspaceSearches& searches_;
  HostCalls calls_;
  update::UpdaterService& updater_;
  PageChannel channel_;
};

struct Activation {
  const CommandLine& commandLine;
  std::unique_ptr<Shell> shell;
  std::optional<std::string> error;
  std::optional<Restart> restart;
};

void activate(GtkApplication* application, gpointer data) {
  auto* activation = static_cast<Activation*>(data);
  // A second start without a file asks the running window to come forward.
  if (activation->shell) {
    activation->shell->bringForward();
    return;
  }
  // Nothing may be thrown through GLib's frames: the failure is carried out of the loop.
  try {
    activation->shell =
        std::make_unique<Shell>(application, activation->commandLine, activation->restart);
  } catch (const std::exception& error) {
    activation->error = error.what();
    g_application_quit(G_APPLICATION(application));
  }
}

void open(GtkApplication*, GFile** files, gint count, gchar*, gpointer data) {
  auto* activation = static_cast<Activation*>(data);
  if (!activation->shell) return;
  std::vector<std::string> paths;
  for (gint i = 0; i < count; ++i) {
    // A location without a local path (a web address) is no file the reader can show.
    if (GCharPtr path{g_file_get_path(files[i])}) paths.emplace_back(path.get());
  }
  activation->shell->openPaths(paths);
}

// Hands this start's file or folder, or else a request to come forward, to the program that
// already shows a window. Answers whether it was delivered.
bool handOver(GApplication* application, const CommandLine& commandLine) {
  if (commandLine.launchFile) {
    // Resolved against this process's folder, which the running program does not share.
    GObjectPtr<GFile> file =
        GObjectPtr<GFile>::adopt(g_file_new_for_commandline_arg(commandLine.launchFile->c_str()));
    GFile* files[] = {file.get()};
    g_application_open(application, files, 1, "");
  } else {
    g_application_activate(application);
  }
  GDBusConnection* bus = g_application_get_dbus_connection(application);
  return bus && g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

}  // namespace

int runShell(const CommandLine& commandLine) {
  // Before GTK starts, so the window's class on the desktop is the program's own name.
  g_set_prgname("lorvane");
  // GtkApplication would end the process itself when there is no display; checked first so
  // the caller can report it.
  if (!gtk_init_check(nullptr, nullptr)) {
    throw ShellStartError(kNoDisplay);
  }
  g_set_application_name(identity::kProductName);

  // One window per user: a later start hands its file to the first one's window and ends.
  GObjectPtr<GtkApplication> application = GObjectPtr<GtkApplication>::adopt(
      gtk_application_new(identity::kIdentifier, applicationFlags()));
  GError* registerError = nullptr;
  if (!g_application_register(G_APPLICATION(application.get()), nullptr, &registerError)) {
    // Without the session bus there is no other window to find: this one opens its own.
    std::fprintf(stderr, "lorvane: %s\n", registerError->message);
    g_error_free(registerError);
    application = GObjectPtr<GtkApplication>::adopt(
        gtk_application_new(identity::kIdentifier, G_APPLICATION_NON_UNIQUE));
  } else if (g_application_get_is_remote(G_APPLICATION(application.get()))) {
    if (handOver(G_APPLICATION(application.get()), commandLine)) return 0;
    throw ShellStartError(kHandOverFailed);
  }
  Activation activation{commandLine, nullptr, std::nullopt, std::nullopt};
  g_signal_connect(application.get(), "activate", G_CALLBACK(activate), &activation);
  g_signal_connect(application.get(), "open", G_CALLBACK(open), &activation);
  // The command line has been read already; GApplication is given none of it.
  // Asked to end by a signal, the program ends as when its window closes, so that what it
  // started goes with it.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(
        signal,
        +[](gpointer app) -> gboolean {
          g_application_quit(G_APPLICATION(app));
          return G_SOURCE_CONTINUE;
        },
        application.get());
  }
  const int status = g_application_run(G_APPLICATION(application.get()), 0, nullptr);
  // A browser still printing is killed, and the export it served gets to remove its scratch
  // folder before the process ends.
  killRunningChildren();
  PdfExportGuard::waitUntilFree(std::chrono::seconds(5));
  activation.shell.reset();
  if (activation.error) throw ShellStartError(*activation.error);
  if (activation.restart) {
    // The new version starts once this one has let go of its window and its storage.
    if (auto failure =
            update::startDetached(activation.restart->program, activation.restart->args)) {
      std::fprintf(stderr, "lorvane: %s\n", failure->c_str());
    }
  }
  return status;
}

}  // namespace lorvane::gtk
