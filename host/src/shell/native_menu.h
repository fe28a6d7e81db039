#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace lorvane {

// The window menu as the page describes it: top-level submenus holding items, check items,
// separators, nested submenus and the few items the shell itself carries out (quit, copy,
// select all). Read from the page's record by readMenuDescription, which refuses anything it
// cannot show faithfully, so the platform code builds from checked values only.

// A key combination shown beside an item. Only shown: the page's own key handler runs the
// shortcuts, so the shell never acts on these keys itself.
struct MenuAccelerator {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  // "a".."z", "0".."9", "=", "-", "+", or "F1".."F24".
  std::string key;

  bool operator==(const MenuAccelerator&) const = default;
};

// A label without its mnemonic marker. The page writes the marker Windows-style, "&" before
// the letter ("文件(&F)"), and "&&" for a literal "&".
struct MenuLabel {
  std::string text;
  // Byte offset in `text` of the mnemonic character; none when there is no marker.
  std::optional<size_t> mnemonic;

  bool operator==(const MenuLabel&) const = default;
};

enum class MenuNodeKind { kItem, kCheck, kSeparator, kSubmenu, kPredefined };
enum class PredefinedItem { kQuit, kCopy, kSelectAll };

struct MenuNode {
  MenuNodeKind kind = MenuNodeKind::kItem;
  std::string id;  // empty for separators and predefined items
  MenuLabel label;
  std::optional<MenuAccelerator> accelerator;
  bool enabled = true;
  bool checked = false;
  PredefinedItem predefined = PredefinedItem::kQuit;
  std::vector<MenuNode> children;  // submenus only
};

struct MenuDescription {
  std::vector<MenuNode> menus;  // each a submenu
};

// Where the page leaves room for the menu bar, in page pixels, and the colours of the bar so
// that it matches the page's title bar.
struct MenuColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  double alpha = 1;

  bool operator==(const MenuColor&) const = default;
};

struct MenuBarPlacement {
  int x = 0;
  int y = 0;
  int height = 0;
  MenuColor foreground;
  MenuColor background;
};

struct MenuBarSize {
  int width = 0;
  int height = 0;
};

inline constexpr size_t kMaxMenuIdBytes = 64;
inline constexpr size_t kMaxMenuLabelBytes = 512;
inline constexpr size_t kMaxMenuDepth = 4;
inline constexpr size_t kMaxMenuNodes = 1000;
inline constexpr int kMaxMenuCoordinate = 100000;

// Each raises ArgumentError with a message naming the operation and what is wrong where.
// Safe from any thread.
MenuDescription readMenuDescription(std::string_view operation, const Json& args);
std::vector<std::pair<std::string, bool>> readMenuChecks(std::string_view operation,
                                                         const Json& args);
MenuBarPlacement readMenuPlacement(std::string_view operation, const Json& args);

// The label in the underscore form most toolkits use: "_" before the mnemonic, every literal
// "_" doubled.
std::string underscoreMnemonicLabel(const MenuLabel& label);

// The shell's window menu service. Main thread only.
class NativeMenu {
 public:
  virtual ~NativeMenu() = default;
  // Replaces the whole menu, and the kept check items with it; answers the bar's size.
  virtual MenuBarSize install(const MenuDescription& menu) = 0;
  // Sets the marks of kept check items in place. Answers the ids that are no check item of
  // the installed menu; nothing changes then.
  virtual std::vector<std::string> setChecked(
      const std::vector<std::pair<std::string, bool>>& checks) = 0;
  // The ids of the check items that show a check mark now.
  virtual std::vector<std::string> checkedItems() = 0;
  // Answers the bar's size in its new style.
  virtual MenuBarSize place(const MenuBarPlacement& placement) = 0;
};

// The event that tells the page an item of the window menu was chosen. Payload: {"id": …}.
inline constexpr const char* kMenuCommandEvent = "menu-command";

}  // namespace lorvane
