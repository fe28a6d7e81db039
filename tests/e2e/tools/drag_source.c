/* A small window that offers files as a drag, as a file manager does, so that tests can drop
 * real files on the program with the pointer. Usage: drag_source X Y PATH...
 * Prints "ready" once its window is mapped and "drag-end" when a drag from it is over. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

static gchar **uris;

static void on_drag_data_get(GtkWidget *widget, GdkDragContext *context, GtkSelectionData *data,
                             guint info, guint time, gpointer user_data) {
  (void)widget, (void)context, (void)info, (void)time, (void)user_data;
  gtk_selection_data_set_uris(data, uris);
}

static void on_drag_end(GtkWidget *widget, GdkDragContext *context, gpointer user_data) {
  (void)widget, (void)context, (void)user_data;
  printf("drag-end\n");
  fflush(stdout);
}

static gboolean on_map(GtkWidget *widget, GdkEvent *event, gpointer user_data) {
  (void)widget, (void)event, (void)user_data;
  printf("ready\n");
  fflush(stdout);
  return FALSE;
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  if (argc < 4) {
    fprintf(stderr, "usage: %s X Y PATH...\n", argv[0]);
    return 2;
  }
  uris = g_new0(gchar *, (gsize)argc - 2);
  for (int i = 3; i < argc; i++) {
    GError *error = NULL;
    uris[i - 3] = g_filename_to_uri(argv[i], NULL, &error);
    if (!uris[i - 3]) {
      fprintf(stderr, "%s: %s\n", argv[i], error->message);
      return 2;
    }
  }

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "lorvane test drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 120);
  gtk_window_move(GTK_WINDOW(window), atoi(argv[1]), atoi(argv[2]));
  gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);

  /* The whole window is the drag handle. */
  GtkWidget *handle = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(handle), gtk_label_new("drag files"));
  gtk_container_add(GTK_CONTAINER(window), handle);
  static const GtkTargetEntry targets[] = {{(gchar *)"text/uri-list", 0, 0}};
  gtk_drag_source_set(handle, GDK_BUTTON1_MASK, targets, G_N_ELEMENTS(targets),
                      GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK);
  g_signal_connect(handle, "drag-data-get", G_CALLBACK(on_drag_data_get), NULL);
  g_signal_connect(handle, "drag-end", G_CALLBACK(on_drag_end), NULL);
  g_signal_connect(window, "map-event", G_CALLBACK(on_map), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
