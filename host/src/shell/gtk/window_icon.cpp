#include "shell/gtk/window_icon.h"

#include <cstddef>

#include "shell/gtk/gobject_ptr.h"

namespace lorvane::gtk {

// Generated at build time from host/icons/icon.png.
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

GdkPixbuf* loadWindowIcon() {
  GObjectPtr<GdkPixbufLoader> loader =
      GObjectPtr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!loader) return nullptr;
  const bool written =
      gdk_pixbuf_loader_write(loader.get(), kWindowIconPng, kWindowIconPngSize, nullptr);
  // Closed in any case: a loader left open complains when it is finalized.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
  GdkPixbuf* icon = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
  // The loader owns the image it returns; the caller gets a reference of its own.
  return icon ? GDK_PIXBUF(g_object_ref(icon)) : nullptr;
}

}  // namespace lorvane::gtk
