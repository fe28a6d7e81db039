#include "shell/gtk/file_drop.h"

#include <string_view>

#include "shell/gtk/uri_list.h"
#include "shell/window_events.h"

namespace lorvane::gtk {
namespace {

GdkAtom uriListAtom() {
  return gdk_atom_intern_static_string("text/uri-list");
}

bool offersUriList(GdkDragContext* drag) {
  return g_list_find(gdk_drag_context_list_targets(drag), uriListAtom()) != nullptr;
}

// A drag from another program has no source widget in this one.
bool comesFromOutside(GdkDragContext* drag) {
  return gtk_drag_get_source_widget(drag) == nullptr;
}

}  // namespace

FileDropRelay::FileDropRelay(GtkWidget* view, EventEmitter& events) : view_(view), events_(events) {
  // Connected before WebKit's own handlers run, which are the class's.
  g_signal_connect(view_, "drag-data-received", G_CALLBACK(onDataReceived), this);
  g_signal_connect(view_, "drag-drop", G_CALLBACK(onDrop), this);
}

FileDropRelay::~FileDropRelay() {
  g_signal_handlers_disconnect_by_data(view_, this);
}

void FileDropRelay::onDataReceived(GtkWidget* view, GdkDragContext* drag, gint, gint,
                                   GtkSelectionData* data, guint, guint time, gpointer self) {
  auto* relay = static_cast<FileDropRelay*>(self);
  if (gtk_selection_data_get_target(data) != uriListAtom() || !comesFromOutside(drag)) return;
  const guchar* bytes = gtk_selection_data_get_data(data);
  const gint length = gtk_selection_data_get_length(data);
  relay->drag_ = GObjectPtr<GdkDragContext>::share(drag);
  relay->paths_ = bytes && length > 0
                      ? localPathsFromUriList(std::string_view(reinterpret_cast<const char*>(bytes),
                                                               static_cast<size_t>(length)))
                      : std::vector<std::string>();
  if (relay->awaitingList_) {
    // This answer was asked for by the drop, not by WebKit, which is no longer waiting.
    relay->awaitingList_ = false;
    g_signal_stop_emission_by_name(view, "drag-data-received");
    relay->deliver(drag, time);
  }
}

gboolean FileDropRelay::onDrop(GtkWidget* view, GdkDragContext* drag, gint, gint, guint time,
                               gpointer self) {
  auto* relay = static_cast<FileDropRelay*>(self);
  if (!comesFromOutside(drag) || !offersUriList(drag)) return FALSE;
  if (relay->drag_.get() != drag) {
    relay->awaitingList_ = true;
    gtk_drag_get_data(view, drag, uriListAtom(), time);
    return TRUE;
  }
  relay->deliver(drag, time);
  return TRUE;
}

void FileDropRelay::deliver(GdkDragContext* drag, guint time) {
  const bool any = !paths_.empty();
  // Links and other locations without a path are not files: the drop does nothing.
  if (any) events_.emit(kWindowFileDropEvent, fileDropPayload(paths_));
  gtk_drag_finish(drag, any, FALSE, time);
  drag_.reset();
  paths_.clear();
}

}  // namespace lorvane::gtk
