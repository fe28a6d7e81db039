#include "shell/gtk/gtk_shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/command/command_router.h"
#include "core/command/launch_file_state.h"
#include "core/command/thread_pool.h"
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
#include "shell/page_origin.h"
#include "shell/shell_bridge.h"
#include "shell/shell_messages.h"
#include "shell/update/install.h"
#include "shell/update/updater_service.h"

namespace lorvane::gtk {
namespace {

bool automationRequested() {
  const char* value = std::getenv("LORVANE_AUTOMATION");
  return value && std::strcmp(value, "1") == 0;
}

// Local storage survives restarts only with explicit data and cache folders.
GObjectPtr<WebKitWebContext> createContext(bool automation) {
  GCharPtr dataDir(g_build_filename(g_get_user_data_dir(), "lorvane", nullptr));
  GCharPtr cacheDir(g_build_filename(g_get_user_cache_dir(), "lorvane", nullptr));
  GObjectPtr<WebKitWebsiteDataManager> data =
      GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
          "base-data-directory", dataDir.get(), "base-cache-directory", cacheDir.get(), nullptr));
  GObjectPtr<WebKitWebContext> context = GObjectPtr<WebKitWebContext>::adopt(
      webkit_web_context_new_with_website_data_manager(data.get()));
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
    static_cast<PolicyContext*>(data)->opener->openUrl(uri);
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
        menu_(application, window_.window(), window_.overlay(), view_.get(), events_),
        router_({launchFile_, workspaceWatch_, documentWatch_, opener_, events_, pool_}),
        // Like the pool, its operations may outlive the window; it stays with the process.
        updater_(*new update::UpdaterService(
            update::updateSettings(), events_,
            {runOnMainThread,
             [this, &restart](std::string program, std::vector<std::string> args) {
               restart = Restart{std::move(program), std::move(args)};
               // Through the page's own close, so it keeps its session first.
               window_.close();
             }})),
        bridge_(window_, opener_, dialogs_, menu_, &updater_),
        channel_(view_.get(), content_.get(), router_, bridge_) {
    WebKitWebView* view = view_.get();
    GtkWindow* window = window_.window();
    g_signal_connect(view, "decide-policy", G_CALLBACK(decidePolicy), &policy_);
    g_signal_connect(view, "create",
                     G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*,
                                    gpointer) -> GtkWidget* { return nullptr; }),
                     nullptr);
    // The automation driver closes its session this way; it does not wait on the page.
    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
    g_signal_connect(
        view, "web-process-terminated",
        G_CALLBACK(+[](WebKitWebView* crashed, WebKitWebProcessTerminationReason, gpointer) {
          webkit_web_view_load_uri(crashed, identity::kPageEntry);
        }),
        nullptr);
    // Nothing reaches the page once its window is gone.
    g_signal_connect_swapped(window, "destroy",
                             G_CALLBACK(+[](PageEventEmitter* events) { events->detach(); }),
                             &events_);
    if (automation_) allowAutomation(context_.get(), view);

    // Setup: runs before the loop handles any message from the page. The launch file is read
    // while the web view starts.
    launchFile_.store(commandLine.launchFile);
    launchFile_.readAhead(pool_);

    webkit_web_view_load_uri(view, identity::kPageEntry);
    window_.present();

    setWindowIcon(window);
  }

 private:
  bool automation_;
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitUserContentManager> content_;
  GObjectPtr<WebKitSettings> settings_;
  GObjectPtr<WebKitWebView> view_;
  ThreadPool& pool_;
  PageEventEmitter& events_;
  GioOpener opener_;
  MainWindow window_;
  PolicyContext policy_;
  GtkDialogs dialogs_;
  FileDropRelay drops_;
  GtkNativeMenu menu_;
  LaunchFileState launchFile_;
  WorkspaceWatchState workspaceWatch_;
  DocumentWatchState documentWatch_;
  CommandRouter router_;
  update::UpdaterService& updater_;
  ShellBridge bridge_;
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
  if (activation->shell) return;
  // Nothing may be thrown through GLib's frames: the failure is carried out of the loop.
  try {
    activation->shell =
        std::make_unique<Shell>(application, activation->commandLine, activation->restart);
  } catch (const std::exception& error) {
    activation->error = error.what();
    g_application_quit(G_APPLICATION(application));
  }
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

  // Not unique: each start opens its own window, and several programs run side by side.
  GObjectPtr<GtkApplication> application = GObjectPtr<GtkApplication>::adopt(
      gtk_application_new(identity::kIdentifier, G_APPLICATION_NON_UNIQUE));
  Activation activation{commandLine, nullptr, std::nullopt, std::nullopt};
  g_signal_connect(application.get(), "activate", G_CALLBACK(activate), &activation);
  // The command line has been read already; GApplication is given none of it.
  const int status = g_application_run(G_APPLICATION(application.get()), 0, nullptr);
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
