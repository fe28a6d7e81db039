#include "shell/shell_bridge.h"

#include <algorithm>
#include <utility>

#include "core/command/command_args.h"
#include "core/fs/file_kind.h"
#include "shell/app_identity.h"
#include "shell/page_origin.h"
#include "shell/shell_permissions.h"

namespace lorvane {
namespace {

struct Call {
  WindowControl& window;
  Opener& opener;
  std::string_view operation;
  const Json& args;

  std::string string(const char* key) const { return CommandArgs(operation, args).string(key); }
  bool boolean(const char* key) const {
    if (!args.is_object() || !args.contains(key) || !args[key].is_boolean()) {
      throw ArgumentError{"调用 " + std::string(operation) + " 的参数 " + key + " 应为布尔值"};
    }
    return args[key].get<bool>();
  }
};

using Handler = Outcome (*)(const Call&);

Json sizeJson(WindowControl::Size size) {
  return Json{{"width", size.width}, {"height", size.height}};
}

Outcome openerResult(const std::optional<std::string>& error) {
  return error ? Outcome::failure(*error) : Outcome::success(nullptr);
}

// A window query answered as its value.
template <auto Query>
Outcome query(const Call& call) {
  return Outcome::success((call.window.*Query)());
}

// A window action without arguments, answered with null once done.
template <auto Action>
Outcome act(const Call& call) {
  (call.window.*Action)();
  return Outcome::success(nullptr);
}

template <auto Value>
Outcome constant(const Call&) {
  return Outcome::success(*Value);
}

Outcome position(const Call& call) {
  const auto at = call.window.outerPosition();
  return Outcome::success(Json{{"x", at.x}, {"y", at.y}});
}

std::string containingFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return path.substr(0, std::max<size_t>(slash, 1));
}

constexpr const char* const* kProductName = &identity::kProductName;
constexpr const char* const* kVersion = &identity::kVersion;
constexpr const char* const* kIdentifier = &identity::kIdentifier;

constexpr std::pair<std::string_view, Handler> kOperations[] = {
    {"app.name", constant<kProductName>},
    {"app.version", constant<kVersion>},
    {"app.identifier", constant<kIdentifier>},
    {"app.shell_version", constant<kVersion>},
    {"window.title", query<&WindowControl::title>},
    {"window.is_maximized", query<&WindowControl::isMaximized>},
    {"window.is_minimized", query<&WindowControl::isMinimized>},
    {"window.is_fullscreen", query<&WindowControl::isFullscreen>},
    {"window.is_focused", query<&WindowControl::isFocused>},
    {"window.is_visible", query<&WindowControl::isVisible>},
    {"window.inner_size",
     [](const Call& c) { return Outcome::success(sizeJson(c.window.innerSize())); }},
    {"window.outer_size",
     [](const Call& c) { return Outcome::success(sizeJson(c.window.outerSize())); }},
    {"window.inner_position", position},
    {"window.outer_position", position},
    {"window.scale_factor", query<&WindowControl::scaleFactor>},
    {"window.theme", query<&WindowControl::theme>},
    {"window.set_title",
     [](const Call& c) {
       c.window.setTitle(c.string("title"));
       return Outcome::success(nullptr);
     }},
    {"window.minimize", act<&WindowControl::minimize>},
    {"window.toggle_maximize", act<&WindowControl::toggleMaximize>},
    {"window.start_dragging", act<&WindowControl::startDragging>},
    {"window.set_fullscreen",
     [](const Call& c) {
       c.window.setFullscreen(c.boolean("fullscreen"));
       return Outcome::success(nullptr);
     }},
    {"window.close", act<&WindowControl::close>},
    {"window.destroy", act<&WindowControl::destroy>},
    {"webview.toggle_devtools", act<&WindowControl::toggleDevtools>},
    {"opener.open_url",
     [](const Call& c) {
       const std::string url = c.string("url");
       if (!isOpenableUrl(url)) return Outcome::failure("不允许打开此链接: " + url);
       return openerResult(c.opener.openUrl(url));
     }},
    {"opener.open_path",
     [](const Call& c) {
       const std::string path = c.string("path");
       if (!pathExists(path)) return Outcome::failure("路径不存在: " + path);
       return openerResult(c.opener.openPath(path));
     }},
    {"opener.reveal_item",
     [](const Call& c) {
       // Shows the folder that holds the item; file managers differ in how they select it.
       const std::string path = c.string("path");
       if (!pathExists(path)) return Outcome::failure("路径不存在: " + path);
       return openerResult(c.opener.openPath(containingFolder(path)));
     }},
};

}  // namespace

Outcome ShellBridge::call(std::string_view operation, const Json& args) {
  if (!isPermittedShellCall(operation)) {
    return Outcome::failure("不允许的调用: " + std::string(operation));
  }
  for (const auto& [name, handler] : kOperations) {
    if (name != operation) continue;
    try {
      return handler(Call{window_, opener_, operation, args});
    } catch (const ArgumentError& error) {
      return Outcome::failure(error.message);
    }
  }
  // Granted by the table but served by a service that is not part of this build yet.
  return Outcome::failure("此版本尚未提供: " + std::string(operation));
}

}  // namespace lorvane
