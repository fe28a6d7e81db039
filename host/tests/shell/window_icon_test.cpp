#include "shell/gtk/window_icon.h"

#include <gtest/gtest.h>

#include "shell/gtk/gobject_ptr.h"

namespace lorvane::gtk {
namespace {

TEST(WindowIconTest, TheBuiltInIconIsTheWholeImage) {
  const GObjectPtr<GdkPixbuf> icon = GObjectPtr<GdkPixbuf>::adopt(loadWindowIcon());
  ASSERT_TRUE(icon);
  // host/icons/icon.png: 256 pixels square with transparency, read to its last row.
  EXPECT_EQ(gdk_pixbuf_get_width(icon.get()), 256);
  EXPECT_EQ(gdk_pixbuf_get_height(icon.get()), 256);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon.get()));
}

}  // namespace
}  // namespace lorvane::gtk
