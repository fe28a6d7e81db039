#include "shell/gtk/gtk_native_menu.h"

#include <charconv>

namespace lorvane::gtk {
namespace {

constexpr char kPagePrefix[] = "page-";
constexpr char kChoicePrefix[] = "choice-";
constexpr char kBarName[] = "lorvane-menubar";

std::string pageActionName(const std::string& id) {
  return kPagePrefix + id;
}

// The number of check items from `start` on that stand side by side in one section: two or
// more of them are one choice (theme, line width), shown as radio items.
size_t checkRunLength(const std::vector<MenuNode>& nodes, size_t start) {
  size_t end = start;
  while (end < nodes.size() && nodes[end].kind == MenuNodeKind::kCheck) ++end;
  return end - start;
}

// The result is in GTK's accelerator syntax, where punctuation goes by its key name: Ctrl and
// Shift with "=" give "<Primary><Shift>equal".
std::string gtkAccelerator(const MenuAccelerator& accelerator) {
  std::string out;
  if (accelerator.ctrl) out += "<Primary>";
  if (accelerator.shift) out += "<Shift>";
  if (accelerator.alt) out += "<Alt>";
  if (accelerator.key == "=") return out + "equal";
  if (accelerator.key == "-") return out + "minus";
  if (accelerator.key == "+") return out + "plus";
  return out + accelerator.key;
}

// Written without the locale: GTK sets LC_NUMERIC from the environment, and a decimal comma
// would spoil the style sheet.
std::string cssColor(const MenuColor& color) {
  // to_chars writes no terminating zero, so the text is taken up to the returned end. Red 30,
  // green 30, blue 46 and alpha 0.5 give "rgba(30,30,46,0.5)".
  char alpha[32];
  const auto end = std::to_chars(alpha, alpha + sizeof alpha, color.alpha).ptr;
  return "rgba(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," +
         std::to_string(color.blue) + "," + std::string(alpha, end) + ")";
}

}  // namespace

GtkNativeMenu::GtkNativeMenu(GtkApplication* application, GtkWindow* window, GtkOverlay* overlay,
                             WebKitWebView* view, EventEmitter& events,
                             std::function<void(const MenuColor&)> onBackground)
    : application_(application),
      window_(GObjectPtr<GtkWindow>::share(window)),
      view_(view),
      events_(events),
      onBackground_(std::move(onBackground)),
      bar_(GObjectPtr<GtkWidget>::share(gtk_menu_bar_new())),
      style_(GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new())) {
  GtkWidget* bar = bar_.get();
  gtk_widget_set_name(bar, kBarName);
  gtk_widget_set_halign(bar, GTK_ALIGN_START);
  gtk_widget_set_valign(bar, GTK_ALIGN_START);
  // Drawn once the page has said where its title bar leaves room; until then it is measured
  // but not mapped.
  gtk_widget_set_child_visible(bar, FALSE);
  gtk_widget_show(bar);
  gtk_overlay_add_overlay(overlay, bar);
  // Below the resize borders, which stay reachable along the window's top edge.
  gtk_overlay_reorder_overlay(overlay, bar, 0);
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(bar),
                                            GTK_STYLE_PROVIDER(style_.get()),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  // The items the shell carries out itself.
  struct Predefined {
    const char* name;
    void (*run)(GtkNativeMenu*);
  };
  static constexpr Predefined kPredefined[] = {
      {"shell-quit", [](GtkNativeMenu* self) { gtk_window_close(self->window_.get()); }},
      {"shell-copy",
       [](GtkNativeMenu* self) {
         webkit_web_view_execute_editing_command(self->view_, WEBKIT_EDITING_COMMAND_COPY);
       }},
      {"shell-select-all",
       [](GtkNativeMenu* self) {
         webkit_web_view_execute_editing_command(self->view_, WEBKIT_EDITING_COMMAND_SELECT_ALL);
       }},
  };
  for (const Predefined& entry : kPredefined) {
    GObjectPtr<GSimpleAction> action =
        GObjectPtr<GSimpleAction>::adopt(g_simple_action_new(entry.name, nullptr));
    g_object_set_data(G_OBJECT(action.get()), "lorvane-run", reinterpret_cast<gpointer>(entry.run));
    g_signal_connect(action.get(), "activate",
                     G_CALLBACK(+[](GSimpleAction* a, GVariant*, gpointer self) {
                       auto run = reinterpret_cast<void (*)(GtkNativeMenu*)>(
                           g_object_get_data(G_OBJECT(a), "lorvane-run"));
                       run(static_cast<GtkNativeMenu*>(self));
                     }),
                     this);
    g_action_map_add_action(G_ACTION_MAP(window), G_ACTION(action.get()));
  }
}

// The activate handlers hold this object as a raw pointer, so its actions leave the window before
// it goes.
GtkNativeMenu::~GtkNativeMenu() {
  GActionMap* map = G_ACTION_MAP(window_.get());
  for (const char* name : {"shell-quit", "shell-copy", "shell-select-all"}) {
    g_action_map_remove_action(map, name);
  }
  removePageActions();
  gtk_style_context_remove_provider_for_screen(gtk_widget_get_screen(bar_.get()),
                                               GTK_STYLE_PROVIDER(style_.get()));
}

void GtkNativeMenu::removeAction(const std::string& name) {
  GActionMap* map = G_ACTION_MAP(window_.get());
  if (GAction* action = g_action_map_lookup_action(map, name.c_str())) {
    g_signal_handlers_disconnect_by_data(action, this);
  }
  g_action_map_remove_action(map, name.c_str());
}

void GtkNativeMenu::removePageActions() {
  for (const auto& [name, kind] : pageActions_) removeAction(name);
  pageActions_.clear();
  checks_.clear();
  checkOrder_.clear();
}

GObjectPtr<GSimpleAction> GtkNativeMenu::takeAction(const std::string& name, ActionKind kind,
                                                    const std::function<GSimpleAction*()>& make) {
  GActionMap* map = G_ACTION_MAP(window_.get());
  // An action removed and added again under its name before GIO has sent the removal on the
  // bus aborts the program, if GTK changes its state in between, which it does for the
  // submenu that is open while the page installs the menu anew. Same name, same kind: the
  // action stays, and only its state and sensitivity follow the new menu.
  const auto previous = previousActions_.find(name);
  if (previous != previousActions_.end()) {
    const bool sameKind = previous->second == kind;
    previousActions_.erase(previous);
    if (GAction* kept = g_action_map_lookup_action(map, name.c_str());
        sameKind && kept != nullptr && G_IS_SIMPLE_ACTION(kept)) {
      pageActions_.emplace(name, kind);
      return GObjectPtr<GSimpleAction>::share(G_SIMPLE_ACTION(kept));
    }
    removeAction(name);
  }
  GObjectPtr<GSimpleAction> action = GObjectPtr<GSimpleAction>::adopt(make());
  if (kind == ActionKind::kChoice) {
    g_signal_connect(action.get(), "activate", G_CALLBACK(onChoiceAction), this);
  } else if (kind != ActionKind::kSubmenu) {
    g_signal_connect(action.get(), "activate", G_CALLBACK(onPageAction), this);
  }
  g_action_map_add_action(map, G_ACTION(action.get()));
  pageActions_.emplace(name, kind);
  return action;
}

void GtkNativeMenu::onChoiceAction(GSimpleAction*, GVariant* parameter, gpointer self) {
  // As with check items, the mark moves only when the page says so.
  if (!parameter || !g_variant_is_of_type(parameter, G_VARIANT_TYPE_STRING)) return;
  const std::string id = g_variant_get_string(parameter, nullptr);
  static_cast<GtkNativeMenu*>(self)->events_.emit(kMenuCommandEvent, Json{{"id", id}});
}

std::string GtkNativeMenu::addChoiceAction(const std::vector<MenuNode>& nodes, size_t start,
                                           size_t count) {
  const std::string name = kChoicePrefix + nodes[start].id;
  std::string chosen;
  for (size_t i = start; i < start + count; ++i) {
    if (nodes[i].checked && chosen.empty()) chosen = nodes[i].id;
  }
  GObjectPtr<GSimpleAction> action = takeAction(name, ActionKind::kChoice, [&] {
    return g_simple_action_new_stateful(name.c_str(), G_VARIANT_TYPE_STRING,
                                        g_variant_new_string(chosen.c_str()));
  });
  g_simple_action_set_state(action.get(), g_variant_new_string(chosen.c_str()));
  for (size_t i = start; i < start + count; ++i) {
    checkOrder_.push_back(nodes[i].id);
    checks_.emplace(nodes[i].id,
                    Check{GObjectPtr<GSimpleAction>::share(action.get()), CheckKind::kChoice});
  }
  return name;
}

// The id is the action's name after the prefix; sizeof counts the terminating zero, hence the
// minus one: "page-save" gives "save". Having this handler connected also stops GSimpleAction from
// toggling a boolean state by itself on activation.
void GtkNativeMenu::onPageAction(GSimpleAction* action, GVariant*, gpointer self) {
  // Check items keep their mark until the page says otherwise: the page decides what a
  // choice changes (choosing the current theme changes nothing).
  const std::string id = g_action_get_name(G_ACTION(action)) + sizeof kPagePrefix - 1;
  static_cast<GtkNativeMenu*>(self)->events_.emit(kMenuCommandEvent, Json{{"id", id}});
}

void GtkNativeMenu::addPageAction(const MenuNode& node) {
  const std::string name = pageActionName(node.id);
  const ActionKind kind = node.kind == MenuNodeKind::kCheck     ? ActionKind::kToggle
                          : node.kind == MenuNodeKind::kSubmenu ? ActionKind::kSubmenu
                                                                : ActionKind::kPlain;
  GObjectPtr<GSimpleAction> action = takeAction(name, kind, [&] {
    // GTK sets a submenu's action to true while the submenu is shown, and to false when it
    // closes; a stateless one makes every such change a GLib critical.
    return kind == ActionKind::kPlain
               ? g_simple_action_new(name.c_str(), nullptr)
               : g_simple_action_new_stateful(name.c_str(), nullptr, g_variant_new_boolean(FALSE));
  });
  g_simple_action_set_enabled(action.get(), node.enabled);
  if (kind == ActionKind::kToggle) {
    g_simple_action_set_state(action.get(), g_variant_new_boolean(node.checked));
    checkOrder_.push_back(node.id);
    checks_.emplace(node.id, Check{std::move(action), CheckKind::kToggle});
  }
}

void GtkNativeMenu::appendNodes(GMenu* menu, const std::vector<MenuNode>& nodes) {
  // GMenu draws separators between sections.
  GObjectPtr<GMenu> section = GObjectPtr<GMenu>::adopt(g_menu_new());
  auto closeSection = [&] {
    if (g_menu_model_get_n_items(G_MENU_MODEL(section.get())) > 0) {
      g_menu_append_section(menu, nullptr, G_MENU_MODEL(section.get()));
    }
    section = GObjectPtr<GMenu>::adopt(g_menu_new());
  };
  std::string choice;  // the choice action of the run of check items under way
  size_t choiceLeft = 0;
  for (size_t index = 0; index < nodes.size(); ++index) {
    const MenuNode& node = nodes[index];
    if (node.kind == MenuNodeKind::kSeparator) {
      closeSection();
      continue;
    }
    if (choiceLeft == 0 && node.kind == MenuNodeKind::kCheck) {
      const size_t run = checkRunLength(nodes, index);
      if (run >= 2) {
        choice = addChoiceAction(nodes, index, run);
        choiceLeft = run;
      }
    }
    const std::string label = underscoreMnemonicLabel(node.label);
    GObjectPtr<GMenuItem> item;
    if (choiceLeft > 0) {
      --choiceLeft;
      item = GObjectPtr<GMenuItem>::adopt(g_menu_item_new(label.c_str(), nullptr));
      const std::string action = "win." + choice;
      g_menu_item_set_action_and_target_value(item.get(), action.c_str(),
                                              g_variant_new_string(node.id.c_str()));
    } else if (node.kind == MenuNodeKind::kSubmenu) {
      GObjectPtr<GMenu> submenu = GObjectPtr<GMenu>::adopt(g_menu_new());
      appendNodes(submenu.get(), node.children);
      item = GObjectPtr<GMenuItem>::adopt(
          g_menu_item_new_submenu(label.c_str(), G_MENU_MODEL(submenu.get())));
      addPageAction(node);
      const std::string action = "win." + pageActionName(node.id);
      g_menu_item_set_attribute(item.get(), "submenu-action", "s", action.c_str());
    } else if (node.kind == MenuNodeKind::kPredefined) {
      const char* action = node.predefined == PredefinedItem::kQuit   ? "win.shell-quit"
                           : node.predefined == PredefinedItem::kCopy ? "win.shell-copy"
                                                                      : "win.shell-select-all";
      item = GObjectPtr<GMenuItem>::adopt(g_menu_item_new(label.c_str(), action));
    } else {
      addPageAction(node);
      const std::string action = "win." + pageActionName(node.id);
      item = GObjectPtr<GMenuItem>::adopt(g_menu_item_new(label.c_str(), action.c_str()));
    }
    if (node.accelerator) {
      const std::string accel = gtkAccelerator(*node.accelerator);
      g_menu_item_set_attribute(item.get(), "accel", "s", accel.c_str());
      GVariant* action = g_menu_item_get_attribute_value(item.get(), G_MENU_ATTRIBUTE_ACTION,
                                                         G_VARIANT_TYPE_STRING);
      GVariant* target =
          g_menu_item_get_attribute_value(item.get(), G_MENU_ATTRIBUTE_TARGET, nullptr);
      if (action) {
        GCharPtr detailed(
            g_action_print_detailed_name(g_variant_get_string(action, nullptr), target));
        acceleratedActions_.emplace_back(detailed.get());
        g_variant_unref(action);
      }
      if (target) g_variant_unref(target);
    }
    g_menu_append_item(section.get(), item.get());
  }
  closeSection();
}

MenuBarSize GtkNativeMenu::install(const MenuDescription& description) {
  previousActions_ = std::move(pageActions_);
  pageActions_.clear();
  checks_.clear();
  checkOrder_.clear();
  acceleratedActions_.clear();
  GObjectPtr<GMenu> model = GObjectPtr<GMenu>::adopt(g_menu_new());
  appendNodes(model.get(), description.menus);
  // What the new menu no longer has.
  for (const auto& [name, kind] : previousActions_) removeAction(name);
  previousActions_.clear();
  model_ = std::move(model);
  // The application's menu bar, for desktops that show one of their own; this window, being
  // frameless, shows it only in the bar over the page's title bar.
  gtk_application_set_menubar(application_, G_MENU_MODEL(model_.get()));
  // GTK registers the keys shown beside the items as accelerators of their actions, which
  // would run before the page sees the key, and bypass the page's conditions (Ctrl+W with no
  // tab must do nothing). The page's key handler alone runs shortcuts; the keys stay shown.
  static const char* const kNoAccelerators[] = {nullptr};
  for (const std::string& action : acceleratedActions_) {
    gtk_application_set_accels_for_action(application_, action.c_str(), kNoAccelerators);
  }
  gtk_menu_shell_bind_model(GTK_MENU_SHELL(bar_.get()), G_MENU_MODEL(model_.get()), nullptr, TRUE);
  // GTK takes a menu of the bar's sensitivity from nothing the model says; a menu the page
  // turned off (while a dialog is up) is made insensitive here, so neither a click nor its
  // mnemonic opens it.
  GList* items = gtk_container_get_children(GTK_CONTAINER(bar_.get()));
  size_t index = 0;
  for (GList* item = items; item && index < description.menus.size(); item = item->next, ++index) {
    gtk_widget_set_sensitive(GTK_WIDGET(item->data), description.menus[index].enabled);
  }
  g_list_free(items);
  return measure();
}

// Returns the natural size, not the minimum, which is passed over as null.
MenuBarSize GtkNativeMenu::measure() {
  int width = 0;
  int height = 0;
  gtk_widget_get_preferred_width(bar_.get(), nullptr, &width);
  gtk_widget_get_preferred_height(bar_.get(), nullptr, &height);
  return {width, height};
}

std::vector<std::string> GtkNativeMenu::setChecked(
    const std::vector<std::pair<std::string, bool>>& checks) {
  std::vector<std::string> unknown;
  for (const auto& [id, checked] : checks) {
    if (!checks_.contains(id)) unknown.push_back(id);
  }
  if (!unknown.empty()) return unknown;
  for (const auto& [id, checked] : checks) {
    const Check& check = checks_.at(id);
    GSimpleAction* action = check.action.get();
    const bool now = isChecked(id, check);
    if (now == checked) continue;
    if (check.kind == CheckKind::kToggle) {
      g_simple_action_set_state(action, g_variant_new_boolean(checked));
    } else {
      // Unmarking the chosen item leaves the choice empty; unmarking another changes nothing.
      g_simple_action_set_state(action, g_variant_new_string(checked ? id.c_str() : ""));
    }
  }
  return {};
}

bool GtkNativeMenu::isChecked(const std::string& id, const Check& check) {
  GVariant* state = g_action_get_state(G_ACTION(check.action.get()));
  const bool checked = check.kind == CheckKind::kToggle
                           ? g_variant_get_boolean(state)
                           : id == g_variant_get_string(state, nullptr);
  g_variant_unref(state);
  return checked;
}

std::vector<std::string> GtkNativeMenu::checkedItems() {
  std::vector<std::string> checked;
  for (const std::string& id : checkOrder_) {
    if (isChecked(id, checks_.at(id))) checked.push_back(id);
  }
  return checked;
}

MenuBarSize GtkNativeMenu::place(const MenuBarPlacement& placement) {
  GtkWidget* bar = bar_.get();
  gtk_widget_set_margin_start(bar, placement.x);
  gtk_widget_set_margin_top(bar, placement.y);
  gtk_widget_set_size_request(bar, -1, placement.height);
  const std::string foreground = cssColor(placement.foreground);
  const std::string background = cssColor(placement.background);
  const std::string css =
      std::string("#") + kBarName + " { background-color: " + background +
      "; background-image: none; box-shadow: none; border: none; padding: 0; margin: 0;"
      " min-height: 0; }\n#" +
      kBarName + " > menuitem { color: " + foreground +
      "; padding: 0 9px; min-height: 0; border: none; box-shadow: none; }\n#" + kBarName +
      " > menuitem:hover { color: " + foreground + "; background-color: alpha(" + foreground +
      ", 0.12); box-shadow: none; }\n"
      // The menus that drop from the bar follow the title bar too, dark themes included; the
      // bar's are the only menus of this program.
      "menu, .menu { background-color: " +
      background + "; color: " + foreground + "; }\nmenu menuitem { color: " + foreground +
      "; }\nmenu menuitem:hover { background-color: alpha(" + foreground +
      ", 0.15); color: " + foreground +
      "; }\nmenu menuitem:disabled, menu menuitem:disabled label { color: alpha(" + foreground +
      ", 0.45); }\nmenu menuitem accelerator { color: alpha(" + foreground +
      ", 0.6); }\nmenu separator { background-color: alpha(" + foreground + ", 0.15); }\n";
  gtk_css_provider_load_from_data(style_.get(), css.c_str(), -1, nullptr);
  gtk_widget_set_child_visible(bar, TRUE);
  if (onBackground_ && placement.background.alpha >= 1) onBackground_(placement.background);
  return measure();
}

}  // namespace lorvane::gtk
