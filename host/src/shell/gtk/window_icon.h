#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace lorvane::gtk {

// The program's icon (host/icons/icon.png), built into the program so that it shows the same
// wherever it is installed or moved. A new reference, or nullptr if the image cannot be read.
// Needs no display.
GdkPixbuf* loadWindowIcon();

}  // namespace lorvane::gtk
