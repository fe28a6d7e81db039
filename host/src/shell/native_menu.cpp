/*
 * Turns the page's JSON for the window menu into typed values, raising ArgumentError at the first
 * thing that does not fit. A description goes to DescriptionReader, which walks the tree depth
 * first and hands label and accelerator texts to small parsers. The accelerator and colour parsers
 * answer nullopt for bad text, and their callers raise the error that names the place. Check marks
 * and the bar's placement are read straight from the call's arguments. Nothing outlives a call:
 * the ids seen and the node count belong to one reader.
 */
#include "shell/native_menu.h"

#include <charconv>
#include <cmath>
#include <set>

#include "core/command/call_args.h"
#include "core/text/ascii_case.h"
#include "shell/shell_limits.h"
#include "shell/shell_messages.h"

namespace lorvane {
namespace {

bool isLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Ids name the platform's actions too, so they keep to what every toolkit accepts.
bool isMenuId(std::string_view id) {
  // The empty test must come before front(). "open-file" passes; "Open" and "2up" fail on their
  // first character.
  if (id.empty() || id.size() > kMaxMenuIdBytes || !isLower(id.front())) return false;
  for (const char c : id) {
    if (!isLower(c) && !isDigit(c) && c != '-') return false;
  }
  return true;
}

std::optional<MenuAccelerator> parseAccelerator(std::string_view text) {
  MenuAccelerator accelerator;
  // The key is what follows the last "+", unless the key is "+" itself ("Ctrl++").
  std::string_view rest = text;
  // Each turn takes one modifier off the front. "Ctrl++" loses "Ctrl+" and leaves "+", whose plus
  // is the last character, so the loop stops with "+" as the key. "Ctrl+" stops at once with all
  // five characters left, which no key form below accepts.
  while (true) {
    const size_t plus = rest.find('+');
    if (plus == std::string_view::npos || plus + 1 == rest.size()) break;
    const std::string modifier = asciiFolded(rest.substr(0, plus));
    if (modifier == "ctrl" || modifier == "control" || modifier == "cmdorctrl") {
      accelerator.ctrl = true;
    } else if (modifier == "shift") {
      accelerator.shift = true;
    } else if (modifier == "alt") {
      accelerator.alt = true;
    } else {
      return std::nullopt;
    }
    rest.remove_prefix(plus + 1);
  }
  if (rest.size() == 1) {
    const char c = asciiLower(rest.front());
    if (!isLower(c) && !isDigit(c) && c != '=' && c != '-' && c != '+') return std::nullopt;
    accelerator.key = std::string(1, c);
    return accelerator;
  }
  // The first digit may not be 0, so "F0" and "F05" are refused, and two digits at most keep the
  // number small. "f12" becomes "F12"; "F25" fails the bound below.
  if ((rest.size() == 2 || rest.size() == 3) && (rest.front() == 'F' || rest.front() == 'f') &&
      isDigit(rest[1]) && rest[1] != '0' && (rest.size() == 2 || isDigit(rest[2]))) {
    int number = 0;
    std::from_chars(rest.data() + 1, rest.data() + rest.size(), number);
    if (number > 24) return std::nullopt;
    accelerator.key = "F" + std::to_string(number);
    return accelerator;
  }
  return std::nullopt;
}

// Takes the markers out in one pass. "A&&B&C" gives the text "A&BC" with the mnemonic at 3, the
// offset of "C".
MenuLabel parseLabel(std::string_view text) {
  MenuLabel label;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      label.text += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '&') {
      label.text += '&';
      ++i;
    } else if (i + 1 < text.size() && !label.mnemonic) {
      // The marked character is appended on the next turn, so the present length is its offset.
      // Only the first marker counts; a later one, or a lone "&" at the end, is dropped from the
      // text.
      label.mnemonic = label.text.size();
    }
  }
  return label;
}

// Reads one description. Use a fresh reader for each, since the ids and the node count add up over
// the whole tree.
class DescriptionReader {
 public:
  explicit DescriptionReader(std::string_view operation) : operation_(operation) {}

  std::vector<MenuNode> topLevel(const Json& menus) {
    const std::string where = "menus";
    if (!menus.is_array()) fail(where, kMenuNotAList);
    std::vector<MenuNode> nodes;
    for (size_t i = 0; i < menus.size(); ++i) {
      const std::string at = where + "[" + std::to_string(i) + "]";
      MenuNode node = readNode(menus[i], at, 1);
      // Checked after the node has been read, so a fault inside the entry is reported before its
      // wrong kind.
      if (node.kind != MenuNodeKind::kSubmenu) fail(at, kMenuTopLevelNotSubmenu);
      nodes.push_back(std::move(node));
    }
    return nodes;
  }

 private:
  [[noreturn]] void fail(const std::string& where, std::string_view problem) const {
    throw ArgumentError{menuDescriptionWrong(operation_, where, problem)};
  }

  // A null member counts as absent. The pointer leads into `node` and is good only as long as that
  // is.
  const Json* field(const Json& node, const char* key) const {
    const auto found = node.find(key);
    return found == node.end() || found->is_null() ? nullptr : &*found;
  }

  // The fallback stands in for an absent value only; a value of another type is refused.
  bool flag(const Json& node, const char* key, bool fallback, const std::string& where) const {
    const Json* value = field(node, key);
    if (!value) return fallback;
    if (!value->is_boolean()) fail(where + "." + key, kMenuNotBoolean);
    return value->get<bool>();
  }

  std::string id(const Json& node, const std::string& where) {
    const Json* value = field(node, "id");
    if (!value || !value->is_string() || !isMenuId(value->get_ref<const std::string&>())) {
      fail(where, kMenuBadId);
    }
    const std::string& text = value->get_ref<const std::string&>();
    // The set is shared by all levels, so an id may not recur even in a different submenu.
    if (!ids_.insert(text).second) fail(where, menuDuplicateId(text));
    return text;
  }

  MenuLabel label(const Json& node, const std::string& where) const {
    const Json* value = field(node, "label");
    if (!value || !value->is_string()) fail(where, kMenuBadLabel);
    const std::string& text = value->get_ref<const std::string&>();
    // The length is that of the raw text, markers included. A NUL is refused because a toolkit
    // taking C strings would end the label there.
    if (text.empty() || text.size() > kMaxMenuLabelBytes || text.find('\0') != std::string::npos) {
      fail(where, kMenuBadLabel);
    }
    MenuLabel parsed = parseLabel(text);
    // A label of just "&" is not empty as written but has no text left once parsed.
    if (parsed.text.empty()) fail(where, kMenuBadLabel);
    return parsed;
  }

  std::optional<MenuAccelerator> accelerator(const Json& node, const std::string& where) const {
    const Json* value = field(node, "accelerator");
    if (!value) return std::nullopt;
    if (!value->is_string()) fail(where, menuBadAccelerator(value->dump()));
    const std::string& text = value->get_ref<const std::string&>();
    // Overlong text is refused unparsed, and the error quotes no more than the same number of
    // bytes.
    std::optional<MenuAccelerator> parsed =
        text.size() <= kMaxMenuIdBytes ? parseAccelerator(text) : std::nullopt;
    if (!parsed) fail(where, menuBadAccelerator(text.substr(0, kMaxMenuIdBytes)));
    return parsed;
  }

  // Reads one node and, for a submenu, its children. `where` is the path used in errors, such as
  // "menus[0].items[2]"; `depth` is 1 for the top level.
  MenuNode readNode(const Json& json, const std::string& where, size_t depth) {
    // Counted before anything else, so separators and submenus count too. The thousandth node is
    // accepted, the next one refused.
    if (++count_ > kMaxMenuNodes) fail(where, kMenuTooMany);
    if (!json.is_object()) fail(where, kMenuNotAnObject);
    const Json* type = field(json, "type");
    // A missing type, or one that is not a string, becomes the empty string and ends at the bad
    // type error below.
    const std::string kind = type && type->is_string() ? type->get<std::string>() : std::string();
    MenuNode node;
    if (kind == "separator") {
      node.kind = MenuNodeKind::kSeparator;
      return node;
    }
    if (kind == "predefined") {
      node.kind = MenuNodeKind::kPredefined;
      const Json* role = field(json, "role");
      const std::string name = role && role->is_string() ? role->get<std::string>() : "";
      if (name == "quit") {
        node.predefined = PredefinedItem::kQuit;
      } else if (name == "copy") {
        node.predefined = PredefinedItem::kCopy;
      } else if (name == "select-all") {
        node.predefined = PredefinedItem::kSelectAll;
      } else {
        fail(where, kMenuBadRole);
      }
      // No id or enabled flag is read here: the id stays empty and the item stays enabled,
      // whatever the page sent.
      node.label = label(json, where);
      node.accelerator = accelerator(json, where);
      return node;
    }
    if (kind == "item") {
      node.kind = MenuNodeKind::kItem;
    } else if (kind == "check") {
      node.kind = MenuNodeKind::kCheck;
    } else if (kind == "submenu") {
      node.kind = MenuNodeKind::kSubmenu;
    } else {
      fail(where, kMenuBadType);
    }
    node.id = id(json, where);
    node.label = label(json, where);
    node.enabled = flag(json, "enabled", true, where);
    if (node.kind == MenuNodeKind::kSubmenu) {
      // Submenus may stand at depths 1 to 4. One at depth 4 may still hold plain items at depth 5,
      // but a submenu there fails before its items are read, which bounds the recursion.
      if (depth > kMaxMenuDepth) fail(where, kMenuTooDeep);
      const Json* items = field(json, "items");
      const std::string itemsWhere = where + ".items";
      if (!items || !items->is_array()) fail(itemsWhere, kMenuNotAList);
      for (size_t i = 0; i < items->size(); ++i) {
        node.children.push_back(
            readNode((*items)[i], itemsWhere + "[" + std::to_string(i) + "]", depth + 1));
      }
      // Returns before the accelerator is read, so one given on a submenu is ignored.
      return node;
    }
    node.accelerator = accelerator(json, where);
    if (node.kind == MenuNodeKind::kCheck) node.checked = flag(json, "checked", false, where);
    return node;
  }

  std::string operation_;
  std::set<std::string> ids_;
  size_t count_ = 0;
};

// Accepts fractions and rounds them, 12.5 to 13. The range is tested before rounding, so -0.4 is
// refused rather than becoming 0, and the upper bound keeps the result within int.
int coordinate(const CallArgs& reader, std::string_view operation, const char* key) {
  const Json* value = reader.find(key);
  const bool fits = value && value->is_number() && [&] {
    const double number = value->get<double>();
    return std::isfinite(number) && number >= 0 && number <= kMaxMenuCoordinate;
  }();
  if (!fits) throw ArgumentError{menuDescriptionWrong(operation, key, kMenuBadCoordinate)};
  return static_cast<int>(std::lround(value->get<double>()));
}

std::optional<int> hexDigit(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// `text` must start with "#"; on empty text the subtraction below would wrap around.
std::optional<MenuColor> hexColor(std::string_view text) {
  const size_t digits = text.size() - 1;
  if (digits != 3 && digits != 6 && digits != 8) return std::nullopt;
  std::vector<int> values;
  for (const char c : text.substr(1)) {
    const auto digit = hexDigit(c);
    if (!digit) return std::nullopt;
    values.push_back(*digit);
  }
  // A short digit is doubled by the factor 17: "#f80" gives 255, 136 and 0. Otherwise two digits
  // make a byte, so "80" is 8 * 16 + 0 = 128.
  auto channel = [&](size_t index) {
    return static_cast<uint8_t>(digits == 3 ? values[index] * 17
                                            : values[index * 2] * 16 + values[index * 2 + 1]);
  };
  MenuColor color{channel(0), channel(1), channel(2), 1};
  // Index 3 exists only with eight digits. "#00000080" gets alpha 128 / 255, about 0.5.
  if (digits == 8) color.alpha = channel(3) / 255.0;
  return color;
}

// "rgb(1, 2, 3)" or "rgba(1, 2, 3, 0.5)", as getComputedStyle writes them.
std::optional<MenuColor> functionalColor(std::string_view text) {
  const bool withAlpha = text.starts_with("rgba(");
  if (!withAlpha && !text.starts_with("rgb(")) return std::nullopt;
  if (!text.ends_with(")")) return std::nullopt;
  std::string_view inner = text.substr(withAlpha ? 5 : 4);
  inner.remove_suffix(1);
  std::vector<double> numbers;
  while (true) {
    while (!inner.empty() && inner.front() == ' ') inner.remove_prefix(1);
    size_t end = 0;
    while (end < inner.size() && (isDigit(inner[end]) || inner[end] == '.')) ++end;
    // An end of 0 means no number starts here: a sign, a letter, or nothing after a trailing
    // comma.
    if (end == 0 || end > 16) return std::nullopt;
    // Read without exceptions: "." or "1." is a malformed colour, not a failure of the call.
    double number = 0;
    const char* first = inner.data();
    const auto [stop, error] = std::from_chars(first, first + end, number);
    // The scan above lets "1.2.3" through, but the conversion stops at the second dot, so the
    // leftover is caught here.
    if (error != std::errc() || stop != first + end || !std::isfinite(number)) return std::nullopt;
    numbers.push_back(number);
    inner.remove_prefix(end);
    while (!inner.empty() && inner.front() == ' ') inner.remove_prefix(1);
    if (inner.empty()) break;
    if (inner.front() != ',') return std::nullopt;
    inner.remove_prefix(1);
  }
  // The prefix fixes the count: "rgb(" with an alpha is refused, and so is "rgba(" without one.
  if (numbers.size() != (withAlpha ? 4u : 3u)) return std::nullopt;
  // Must precede the casts, which would wrap larger values. No lower bound is needed, as the scan
  // takes no minus sign.
  for (size_t i = 0; i < 3; ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  MenuColor color{static_cast<uint8_t>(std::lround(numbers[0])),
                  static_cast<uint8_t>(std::lround(numbers[1])),
                  static_cast<uint8_t>(std::lround(numbers[2])), 1};
  if (withAlpha) {
    if (numbers[3] > 1) return std::nullopt;
    color.alpha = numbers[3];
  }
  return color;
}

MenuColor color(const CallArgs& reader, std::string_view operation, const char* key) {
  const Json* value = reader.find(key);
  std::optional<MenuColor> parsed;
  if (value && value->is_string()) {
    const std::string& text = value->get_ref<const std::string&>();
    // The size cap also bounds how many numbers functionalColor can collect.
    if (text.size() <= 64) parsed = text.starts_with("#") ? hexColor(text) : functionalColor(text);
  }
  if (!parsed) throw ArgumentError{menuDescriptionWrong(operation, key, kMenuBadColor)};
  return *parsed;
}

}  // namespace

MenuDescription readMenuDescription(std::string_view operation, const Json& args) {
  const CallArgs reader(Caller::Shell, operation, args);
  const Json* menus = reader.find("menus");
  DescriptionReader read(operation);
  // Without "menus" a null value is passed on, so the reader raises its usual not-a-list error.
  return MenuDescription{read.topLevel(menus ? *menus : Json())};
}

// Checks only the form of the ids, not whether the installed menu has them. One bad entry refuses
// the whole record; an empty record gives an empty list.
std::vector<std::pair<std::string, bool>> readMenuChecks(std::string_view operation,
                                                         const Json& args) {
  const CallArgs reader(Caller::Shell, operation, args);
  const Json* checks = reader.find("checks");
  if (!checks || !checks->is_object()) {
    throw ArgumentError{menuDescriptionWrong(operation, "checks", kMenuNotAnObject)};
  }
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& [id, value] : checks->items()) {
    // The key has not been checked yet and may be very long, so the error path carries only its
    // start.
    const std::string where = "checks." + id.substr(0, kMaxMenuIdBytes);
    if (!isMenuId(id)) throw ArgumentError{menuDescriptionWrong(operation, where, kMenuBadId)};
    if (!value.is_boolean()) {
      throw ArgumentError{menuDescriptionWrong(operation, where, kMenuNotBoolean)};
    }
    out.emplace_back(id, value.get<bool>());
  }
  return out;
}

MenuBarPlacement readMenuPlacement(std::string_view operation, const Json& args) {
  const CallArgs reader(Caller::Shell, operation, args);
  MenuBarPlacement placement;
  placement.x = coordinate(reader, operation, "x");
  placement.y = coordinate(reader, operation, "y");
  placement.height = coordinate(reader, operation, "height");
  placement.foreground = color(reader, operation, "foreground");
  placement.background = color(reader, operation, "background");
  return placement;
}

std::string underscoreMnemonicLabel(const MenuLabel& label) {
  std::string out;
  for (size_t i = 0; i < label.text.size(); ++i) {
    // An absent mnemonic equals no index. The text "A_B" with mnemonic 2 becomes "A___B": two for
    // the literal underscore, one as the marker.
    if (label.mnemonic == i) out += '_';
    if (label.text[i] == '_') out += '_';
    out += label.text[i];
  }
  return out;
}

}  // namespace lorvane
