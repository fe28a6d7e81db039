#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/command/host_services.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/native_menu.h"

namespace lorvane::gtk {

// The window menu as a GtkApplication menu bar: a GMenu model installed as the application's
// menu bar, with one GAction per item on the window. The window is frameless and the page
// draws its own title bar, so the window does not stack the bar above the page; a menu bar
// widget bound to the same model sits in an overlay over the room the page's title bar leaves
// for it, in the title bar's colours. Choosing an item tells the page, which runs it.
//
// The accelerators are only shown beside the items; GTK's own registration of them is undone
// (see install): the page's key handler is the one place that runs a shortcut, so each runs
// once, and only when the page's conditions for it hold. The bar's mnemonics
// (Alt and the underlined letter) and F10 open it from the keyboard.
//
// Ownership: the overlay owns the bar widget, the window's action map owns the actions; this
// object keeps its own references to both. Main thread only.
class GtkNativeMenu final : public NativeMenu {
 public:
  // `onBackground` is told the title bar's background each time the bar is placed.
  GtkNativeMenu(GtkApplication* application, GtkWindow* window, GtkOverlay* overlay,
                WebKitWebView* view, EventEmitter& events,
                std::function<void(const MenuColor&)> onBackground);
  GtkNativeMenu(const GtkNativeMenu&) = delete;
  GtkNativeMenu& operator=(const GtkNativeMenu&) = delete;
  ~GtkNativeMenu() override;

  MenuBarSize install(const MenuDescription& menu) override;
  std::vector<std::string> setChecked(
      const std::vector<std::pair<std::string, bool>>& checks) override;
  std::vector<std::string> checkedItems() override;
  MenuBarSize place(const MenuBarPlacement& placement) override;

 private:
  // What an action of the page's items is; an action is reused only as the same kind.
  enum class ActionKind { kPlain, kToggle, kSubmenu, kChoice };

  MenuBarSize measure();
  // Takes the window's action `name` away, with this menu's handlers on it.
  void removeAction(const std::string& name);
  void removePageActions();
  void appendNodes(GMenu* menu, const std::vector<MenuNode>& nodes);
  void addPageAction(const MenuNode& node);
  static void onPageAction(GSimpleAction* action, GVariant*, gpointer self);
  // The window's action `name` for this install: the one of the last install when it is of
  // the same kind, else a new one made by `make`, with its activate handler connected.
  GObjectPtr<GSimpleAction> takeAction(const std::string& name, ActionKind kind,
                                       const std::function<GSimpleAction*()>& make);

  // A check item on its own toggles a boolean action; check items side by side in one section
  // are one choice, a string action whose state is the chosen item's id ("" for none).
  enum class CheckKind { kToggle, kChoice };
  struct Check {
    GObjectPtr<GSimpleAction> action;
    CheckKind kind;
  };
  // Adds the choice action of `count` check items from `start` on; answers its name.
  std::string addChoiceAction(const std::vector<MenuNode>& nodes, size_t start, size_t count);
  static void onChoiceAction(GSimpleAction*, GVariant* parameter, gpointer self);
  static bool isChecked(const std::string& id, const Check& check);

  GtkApplication* application_;
  GObjectPtr<GtkWindow> window_;
  WebKitWebView* view_;
  EventEmitter& events_;
  std::function<void(const MenuColor&)> onBackground_;
  GObjectPtr<GtkWidget> bar_;
  GObjectPtr<GtkCssProvider> style_;
  GObjectPtr<GMenu> model_;
  // The page items' actions on the window, by name, as the last install left them.
  std::map<std::string, ActionKind> pageActions_;
  // During an install: the actions of the one before that it has not taken over yet.
  std::map<std::string, ActionKind> previousActions_;
  // The detailed actions ("win.…") of the items that show a key.
  std::vector<std::string> acceleratedActions_;
  // The check items of the installed menu, by id, in menu order.
  std::map<std::string, Check> checks_;
  std::vector<std::string> checkOrder_;
};

}  // namespace lorvane::gtk
