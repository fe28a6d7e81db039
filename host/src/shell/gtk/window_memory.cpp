/*
 * Restores the window's size, place, maximized state and background colour from a file in the
 * user's configuration folder, and writes them back once they differ. The constructor reads the
 * file into a record, attach() applies that record and then connects the handlers, and configure
 * and state events keep it current in memory. The file is written when the colour changes or the
 * window is destroyed.
 */
#include "shell/gtk/window_memory.h"

#include <cstdio>
#include <vector>

#include "shell/app_identity.h"

namespace lorvane::gtk {
namespace {

constexpr char kFolder[] = "lorvane";
constexpr char kFile[] = "window.conf";

// The primary monitor comes first, the others follow in GDK's order: with monitors 0, 1, 2 and 1
// as primary, the list is 1, 0, 2. GDK may name no primary; then the order is GDK's own.
std::vector<ScreenArea> workAreas(GdkDisplay* display) {
  std::vector<ScreenArea> areas;
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  const auto add = [&](GdkMonitor* monitor) {
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    areas.push_back({area.x, area.y, area.width, area.height});
  };
  if (primary) add(primary);
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (monitor && monitor != primary) add(monitor);
  }
  return areas;
}

// GdkRGBA channels run from 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2.
GdkRGBA rgba(const RgbColor& color) {
  return {color.red / 255.0, color.green / 255.0, color.blue / 255.0, 1.0};
}

}  // namespace

WindowMemory::WindowMemory()
    : path_(GCharPtr(g_build_filename(g_get_user_config_dir(), kFolder, kFile, nullptr)).get()),
      style_(GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new())) {
  gchar* contents = nullptr;
  gsize length = 0;
  // No file yet, or an unreadable one: the defaults.
  if (g_file_get_contents(path_.c_str(), &contents, &length, nullptr)) {
    record_ = readWindowRecord(std::string_view(contents, length));
    g_free(contents);
  }
  // The baseline for save(): a run that changes nothing writes nothing, not even a file of
  // defaults.
  saved_ = record_;
}

// The handlers carry a plain pointer to this object and the provider applies to the whole screen,
// so both must go before the object does.
WindowMemory::~WindowMemory() {
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_.get(), this);
    gtk_style_context_remove_provider_for_screen(gtk_widget_get_screen(GTK_WIDGET(window_.get())),
                                                 GTK_STYLE_PROVIDER(style_.get()));
  }
}

void WindowMemory::attach(GtkWindow* window, WebKitWebView* view) {
  window_ = GObjectPtr<GtkWindow>::share(window);
  view_ = GObjectPtr<WebKitWebView>::share(view);
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(GTK_WIDGET(window)),
                                            GTK_STYLE_PROVIDER(style_.get()),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // Needs window_ and view_, which are set above.
  paintBackground();

  const WindowPlacement placement =
      placeWindow(record_, workAreas(gtk_widget_get_display(GTK_WIDGET(window))),
                  identity::kMainWindowWidth, identity::kMainWindowHeight);
  // Size and place come before maximizing, so that the window has them to go back to.
  gtk_window_set_default_size(window, placement.width, placement.height);
  if (placement.x && placement.y) gtk_window_move(window, *placement.x, *placement.y);
  if (placement.maximized) gtk_window_maximize(window);

  g_signal_connect(window, "configure-event", G_CALLBACK(onConfigure), this);
  g_signal_connect(window, "window-state-event", G_CALLBACK(onWindowState), this);
  g_signal_connect(window, "destroy", G_CALLBACK(onDestroy), this);
}

void WindowMemory::setBackground(const RgbColor& color) {
  if (record_.background == color) return;
  record_.background = color;
  paintBackground();
  // Writes the whole record, so the size and place known by now go with the colour.
  save();
}

void WindowMemory::paintBackground() {
  // A colour set before attach() is only recorded; attach() paints it.
  if (!record_.background || !window_) return;
  const GdkRGBA color = rgba(*record_.background);
  webkit_web_view_set_background_color(view_.get(), &color);
  char css[96];
  // Two digits a channel, zero-padded: 26, 5, 38 gives #1a0526.
  std::snprintf(css, sizeof css, "window#%s { background-color: #%02x%02x%02x; }",
                identity::kMainWindowLabel, record_.background->red, record_.background->green,
                record_.background->blue);
  // Loading replaces the provider's earlier rule, so old colours do not pile up.
  gtk_css_provider_load_from_data(style_.get(), css, -1, nullptr);
}

gboolean WindowMemory::onConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer self) {
  auto* memory = static_cast<WindowMemory*>(self);
  constexpr auto kNotNormal =
      static_cast<GdkWindowState>(GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                                  GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_TILED);
  // A maximised or fullscreen window keeps the size and place it goes back to.
  if ((memory->state_ & kNotNormal) != 0) return FALSE;
  GtkWindow* window = GTK_WINDOW(widget);
  int width = 0, height = 0, x = 0, y = 0;
  // Read from the window, not the event, since these are the measures attach() gives back to GTK.
  gtk_window_get_size(window, &width, &height);
  gtk_window_get_position(window, &x, &y);
  memory->record_.width = width;
  memory->record_.height = height;
  memory->record_.x = x;
  memory->record_.y = y;
  return FALSE;
}

gboolean WindowMemory::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* memory = static_cast<WindowMemory*>(self);
  memory->state_ = event->new_window_state;
  // Fullscreen is for the one session; what it covers keeps its own state.
  if ((event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) == 0) {
    memory->record_.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  }
  return FALSE;
}

// The record already holds the last normal size and place, so nothing is asked of the dying
// window.
void WindowMemory::onDestroy(GtkWidget*, gpointer self) {
  static_cast<WindowMemory*>(self)->save();
}

void WindowMemory::save() {
  if (record_ == saved_) return;
  GCharPtr folder(g_path_get_dirname(path_.c_str()));
  const std::string text = writeWindowRecord(record_);
  GError* error = nullptr;
  // Written whole, by renaming a finished file into place.
  if (g_mkdir_with_parents(folder.get(), 0700) != 0 ||
      !g_file_set_contents(path_.c_str(), text.c_str(), static_cast<gssize>(text.size()), &error)) {
    // If the folder could not be made, error is still null and errno gives the reason.
    std::fprintf(stderr, "lorvane: %s: %s\n", path_.c_str(),
                 error ? error->message : g_strerror(errno));
    if (error) g_error_free(error);
    // saved_ stays as it was, so the next save() tries again.
    return;
  }
  saved_ = record_;
}

}  // namespace lorvane::gtk
