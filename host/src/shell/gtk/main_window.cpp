/*
 * Builds an undecorated GTK window around the web view and supplies what a frame would: resize
 * grips at the edges, moves that the page asks for, and a close the page can hold back. GTK signal
 * handlers and the page's requests meet in a few fields: the press state decides whether a move
 * may start, and two GLib source ids mark a pending close and a queued state report. State changes
 * reach the page as events from an idle callback, once per real change. Handlers and sources carry
 * a bare `this`, so they must be gone before the object is.
 */
#include "shell/gtk/main_window.h"

#include "shell/app_identity.h"

namespace lorvane::gtk {
namespace {

// Thickness of a side grip in GTK's logical pixels; corner grips are twice this in both
// directions, 10 by 10.
constexpr int kBorder = 5;

// Where a grip sits and what it resizes. GTK_ALIGN_FILL on one axis marks a side that stretches
// along it; a corner has it on neither, which is how addResizeBorders tells them apart.
struct Edge {
  GdkWindowEdge edge;
  GtkAlign halign;
  GtkAlign valign;
  const char* cursor;
};

constexpr Edge kEdges[] = {
    {GDK_WINDOW_EDGE_NORTH_WEST, GTK_ALIGN_START, GTK_ALIGN_START, "nw-resize"},
    {GDK_WINDOW_EDGE_NORTH_EAST, GTK_ALIGN_END, GTK_ALIGN_START, "ne-resize"},
    {GDK_WINDOW_EDGE_SOUTH_WEST, GTK_ALIGN_START, GTK_ALIGN_END, "sw-resize"},
    {GDK_WINDOW_EDGE_SOUTH_EAST, GTK_ALIGN_END, GTK_ALIGN_END, "se-resize"},
    {GDK_WINDOW_EDGE_NORTH, GTK_ALIGN_FILL, GTK_ALIGN_START, "n-resize"},
    {GDK_WINDOW_EDGE_SOUTH, GTK_ALIGN_FILL, GTK_ALIGN_END, "s-resize"},
    {GDK_WINDOW_EDGE_WEST, GTK_ALIGN_START, GTK_ALIGN_FILL, "w-resize"},
    {GDK_WINDOW_EDGE_EAST, GTK_ALIGN_END, GTK_ALIGN_FILL, "e-resize"},
};

bool hasState(GdkWindowState state, GdkWindowState flag) {
  return (state & flag) != 0;
}

}  // namespace

// The view is the overlay's main child and fills the window; the grips float above it and take no
// room from the page.
MainWindow::MainWindow(GtkApplication* application, WebKitWebView* view, EventEmitter& events)
    : window_(GObjectPtr<GtkWindow>::share(GTK_WINDOW(gtk_application_window_new(application)))),
      view_(view),
      events_(events) {
  GtkWindow* window = window_.get();
  gtk_window_set_title(window, identity::kMainWindowTitle);
  gtk_window_set_default_size(window, identity::kMainWindowWidth, identity::kMainWindowHeight);
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_resizable(window, TRUE);
  gtk_widget_set_name(GTK_WIDGET(window), identity::kMainWindowLabel);

  // The application's menu bar is not stacked above the page, which draws the title bar; the
  // menu service places one in the room the page leaves for it.
  gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window), FALSE);
  GtkWidget* overlay = gtk_overlay_new();
  overlay_ = GTK_OVERLAY(overlay);
  gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(view_));
  addResizeBorders(GTK_OVERLAY(overlay));
  gtk_container_add(GTK_CONTAINER(window), overlay);

  gtk_widget_add_events(GTK_WIDGET(view_),
                        GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
  // These handlers run before WebKit's own handling of the event, so returning FALSE is what lets
  // the page still receive it.
  g_signal_connect(view_, "button-press-event", G_CALLBACK(onViewButtonPress), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(onViewButtonRelease), this);
  g_signal_connect(view_, "motion-notify-event", G_CALLBACK(onViewMotion), this);
  g_signal_connect(window, "window-state-event", G_CALLBACK(onWindowState), this);
  // The allocation rather than every configure event: a move alone allocates nothing.
  g_signal_connect_swapped(window, "size-allocate",
                           G_CALLBACK(+[](MainWindow* self) { self->scheduleStateReport(); }),
                           this);
  g_signal_connect(window, "delete-event", G_CALLBACK(onDeleteEvent), this);
  g_signal_connect(window, "destroy", G_CALLBACK(onDestroy), this);
}

// Handlers go first, so none can run on a half-destroyed object. The window may have been
// destroyed already, but the reference held in window_ keeps it valid for the disconnect.
MainWindow::~MainWindow() {
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  g_signal_handlers_disconnect_by_data(view_, this);
  onDestroy(nullptr, this);
  if (lastPress_) gdk_event_free(lastPress_);
}

// Can run twice, from the "destroy" signal and again from the destructor. Zeroing the ids makes
// the second run do nothing, since a source may be removed only once.
void MainWindow::onDestroy(GtkWidget*, gpointer self) {
  auto* main = static_cast<MainWindow*>(self);
  if (main->closeDeadline_ != 0) g_source_remove(main->closeDeadline_);
  if (main->stateReport_ != 0) g_source_remove(main->stateReport_);
  main->closeDeadline_ = 0;
  main->stateReport_ = 0;
}

// With interception on, returning TRUE keeps the window open while the page is asked. A nonzero
// closeDeadline_ means a request is pending; it ends with the page's answer or in onCloseDeadline.
gboolean MainWindow::onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  auto* main = static_cast<MainWindow*>(self);
  if (!main->closeIntercepted_) return FALSE;  // GTK destroys the window
  // Asked once per close: repeated clicks on a slow page do not restart its time.
  if (main->closeDeadline_ == 0) {
    main->events_.emit(kWindowCloseRequestedEvent, nullptr);
    main->closeDeadline_ = g_timeout_add(kCloseRequestGraceMs, onCloseDeadline, main);
  }
  return TRUE;
}

gboolean MainWindow::onCloseDeadline(gpointer self) {
  auto* main = static_cast<MainWindow*>(self);
  // Cleared before the destroy, which runs onDestroy: that would otherwise remove the very source
  // being dispatched.
  main->closeDeadline_ = 0;
  gtk_widget_destroy(GTK_WIDGET(main->window_.get()));
  return G_SOURCE_REMOVE;
}

void MainWindow::scheduleStateReport() {
  // Resizing by the border allocates many times per frame; one report per burst will do.
  if (stateReport_ == 0) stateReport_ = g_idle_add(reportState, this);
}

gboolean MainWindow::reportState(gpointer self) {
  auto* main = static_cast<MainWindow*>(self);
  // Cleared before the state is read, so that a change arriving from here on can queue the next
  // report.
  main->stateReport_ = 0;
  const WindowState now = main->currentState();
  // An allocation that leaves size and both flags as last reported sends nothing.
  if (main->reported_ != now) {
    main->reported_ = now;
    main->events_.emit(kWindowResizedEvent, windowResizedPayload(now));
  }
  return G_SOURCE_REMOVE;
}

WindowState MainWindow::currentState() {
  const Size size = innerSize();
  return {size.width, size.height, isMaximized(), isFullscreen()};
}

void MainWindow::addResizeBorders(GtkOverlay* overlay) {
  for (const Edge& edge : kEdges) {
    GtkWidget* grip = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(grip), FALSE);
    gtk_event_box_set_above_child(GTK_EVENT_BOX(grip), TRUE);
    // The north-west corner asks for 10 by 10; the north side asks for -1 by 5, where -1 leaves
    // the width to the FILL alignment.
    const bool corner = edge.halign != GTK_ALIGN_FILL && edge.valign != GTK_ALIGN_FILL;
    const int size = corner ? kBorder * 2 : kBorder;
    gtk_widget_set_size_request(grip, edge.halign == GTK_ALIGN_FILL ? -1 : size,
                                edge.valign == GTK_ALIGN_FILL ? -1 : size);
    gtk_widget_set_halign(grip, edge.halign);
    gtk_widget_set_valign(grip, edge.valign);
    // The edge travels inside the pointer value and the cursor name is a string literal, so
    // neither needs a copy or a free function.
    g_object_set_data(G_OBJECT(grip), "lorvane-edge", GINT_TO_POINTER(edge.edge));
    g_object_set_data(G_OBJECT(grip), "lorvane-cursor", const_cast<char*>(edge.cursor));
    g_signal_connect(
        grip, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
          auto* name =
              static_cast<const char*>(g_object_get_data(G_OBJECT(widget), "lorvane-cursor"));
          // For an event box without a visible window this is the parent's window, whose children
          // can belong to other widgets. The owner check below picks out the grip's own. It has to
          // wait for "realize", as no GdkWindow exists earlier.
          GdkWindow* input = gtk_widget_get_window(widget);
          // An invisible event box keeps an input-only window of its own.
          GList* children = gdk_window_peek_children(input);
          for (GList* c = children; c; c = c->next) {
            GdkWindow* child = GDK_WINDOW(c->data);
            gpointer owner = nullptr;
            gdk_window_get_user_data(child, &owner);
            if (owner != widget) continue;
            GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(child), name);
            gdk_window_set_cursor(child, cursor);
            // The window holds its own reference to the cursor. A theme without this name gives
            // null, and the pointer then looks as it does over the parent window.
            if (cursor) g_object_unref(cursor);
          }
        }),
        nullptr);
    g_signal_connect(
        grip, "button-press-event",
        G_CALLBACK(+[](GtkWidget* widget, GdkEventButton* event, gpointer self) -> gboolean {
          auto* main = static_cast<MainWindow*>(self);
          // A maximized or fullscreen window has no edge to drag, so the press is left to
          // propagate.
          if (event->button != GDK_BUTTON_PRIMARY || main->isMaximized() || main->isFullscreen()) {
            return FALSE;
          }
          const auto edgeValue = static_cast<GdkWindowEdge>(
              GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "lorvane-edge")));
          // The window manager takes over the drag from here and needs root coordinates, not those
          // within the grip.
          gtk_window_begin_resize_drag(
              main->window_.get(), edgeValue, static_cast<gint>(event->button),
              static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
          return TRUE;
        }),
        this);
    gtk_overlay_add_overlay(overlay, grip);
    gtk_overlay_set_overlay_pass_through(overlay, grip, FALSE);
  }
}

gboolean MainWindow::onViewButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* main = static_cast<MainWindow*>(self);
  // GTK reports a double click as an extra GDK_2BUTTON_PRESS after the ordinary presses; ignoring
  // it keeps the last ordinary press as the stored one.
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
  if (main->lastPress_) gdk_event_free(main->lastPress_);
  // Copied because the event belongs to GTK and is valid only during this call, while a move may
  // start from it later.
  main->lastPress_ = gdk_event_copy(reinterpret_cast<GdkEvent*>(event));
  main->primaryDown_ = true;
  main->movePending_ = false;
  return FALSE;
}

gboolean MainWindow::onViewButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* main = static_cast<MainWindow*>(self);
  if (event->button == GDK_BUTTON_PRIMARY) {
    main->primaryDown_ = false;
    main->movePending_ = false;
  }
  return FALSE;
}

// A move needs two things in either order of arrival: the page's request, which sets movePending_,
// and a pointer beyond the desktop's drag threshold from the press. Until both hold, motion passes
// on to the page.
gboolean MainWindow::onViewMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self) {
  auto* main = static_cast<MainWindow*>(self);
  if (!main->movePending_ || !main->lastPress_) return FALSE;
  const GdkEventButton& press = main->lastPress_->button;
  if (!gtk_drag_check_threshold(widget, static_cast<gint>(press.x), static_cast<gint>(press.y),
                                static_cast<gint>(event->x), static_cast<gint>(event->y))) {
    return FALSE;
  }
  main->movePending_ = false;
  // The window manager now holds the pointer, so the view may never see the release that would
  // clear this.
  main->primaryDown_ = false;
  // The drag begins from where the button went down, not from where the threshold was crossed.
  gtk_window_begin_move_drag(main->window_.get(), static_cast<gint>(press.button),
                             static_cast<gint>(press.x_root), static_cast<gint>(press.y_root),
                             event->time);
  return TRUE;
}

gboolean MainWindow::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* main = static_cast<MainWindow*>(self);
  // isMinimized and isFullscreen answer from this stored copy, so they are as recent as the last
  // event; isMaximized asks GTK instead.
  main->state_ = event->new_window_state;
  main->scheduleStateReport();
  return FALSE;
}

// Serves the first showing and later calls to come forward alike. Focus goes to the view so that
// keys reach the page without a click.
void MainWindow::present() {
  gtk_widget_show_all(GTK_WIDGET(window_.get()));
  gtk_window_present(window_.get());
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

bool MainWindow::isMaximized() {
  return gtk_window_is_maximized(window_.get());
}
bool MainWindow::isMinimized() {
  return hasState(state_, GDK_WINDOW_STATE_ICONIFIED);
}
bool MainWindow::isFullscreen() {
  return hasState(state_, GDK_WINDOW_STATE_FULLSCREEN);
}
bool MainWindow::isVisible() {
  return gtk_widget_get_visible(GTK_WIDGET(window_.get()));
}

// In device pixels: GTK's allocation is logical, so 1200 by 800 at scale factor 2 answers 2400 by
// 1600.
WindowControl::Size MainWindow::innerSize() {
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_.get()));
  return {gtk_widget_get_allocated_width(GTK_WIDGET(window_.get())) * scale,
          gtk_widget_get_allocated_height(GTK_WIDGET(window_.get())) * scale};
}

WindowControl::Position MainWindow::innerPosition() {
  // The toplevel's own surface is the content; a frame the window manager draws is outside it.
  int x = 0, y = 0;
  // Before the window is realized there is no surface, and the answer stays 0, 0.
  if (GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_.get()))) {
    gdk_window_get_origin(surface, &x, &y);
  }
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_.get()));
  return {x * scale, y * scale};
}

void MainWindow::setTitle(const std::string& title) {
  gtk_window_set_title(window_.get(), title.c_str());
}
void MainWindow::minimize() {
  gtk_window_iconify(window_.get());
}

void MainWindow::toggleMaximize() {
  if (gtk_window_is_maximized(window_.get())) {
    gtk_window_unmaximize(window_.get());
  } else {
    gtk_window_maximize(window_.get());
  }
}

// Only marks the move as wanted; onViewMotion starts it once the pointer has travelled far enough.
void MainWindow::startDragging() {
  // The press may already be over by the time the page's request arrives: then it was a
  // click, not a move.
  movePending_ = primaryDown_ && lastPress_ != nullptr;
}

void MainWindow::setFullscreen(bool fullscreen) {
  if (fullscreen) {
    gtk_window_fullscreen(window_.get());
  } else {
    gtk_window_unfullscreen(window_.get());
  }
}

// Goes through "delete-event", so an intercepting page is asked first; destroy() skips that
// question.
void MainWindow::close() {
  gtk_window_close(window_.get());
}
void MainWindow::destroy() {
  gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

void MainWindow::setCloseIntercepted(bool intercepted) {
  closeIntercepted_ = intercepted;
  // A close asked for while intercepting no longer waits on the page.
  if (!intercepted && closeDeadline_ != 0) {
    g_source_remove(closeDeadline_);
    // Zeroed before destroy(), whose onDestroy would otherwise remove the same source a second
    // time.
    closeDeadline_ = 0;
    destroy();
  }
}

}  // namespace lorvane::gtk
