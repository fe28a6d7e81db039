#include "shell/shell_bridge.h"

#include <algorithm>

#include "core/command/command_args.h"
#include "core/fs/file_kind.h"
#include "shell/app_identity.h"
#include "shell/page_origin.h"
#include "shell/shell_permissions.h"

namespace lorvane {
namespace {

Json sizeJson(WindowControl::Size size) {
  return Json{{"width", size.width}, {"height", size.height}};
}

bool booleanArg(std::string_view operation, const Json& args, const char* key) {
  if (!args.is_object() || !args.contains(key) || !args[key].is_boolean()) {
    throw ArgumentError{"调用 " + std::string(operation) + " 的参数 " + key + " 应为布尔值"};
  }
  return args[key].get<bool>();
}

Outcome openerResult(const std::optional<std::string>& error) {
  return error ? Outcome::failure(*error) : Outcome::success(nullptr);
}

}  // namespace

Outcome ShellBridge::call(std::string_view operation, const Json& args) {
  if (!isPermittedShellCall(operation)) {
    return Outcome::failure("不允许的调用: " + std::string(operation));
  }
  const CommandArgs typed(operation, args);
  const auto done = [] { return Outcome::success(nullptr); };
  try {
    if (operation == "app.name") return Outcome::success(identity::kProductName);
    if (operation == "app.version") return Outcome::success(identity::kVersion);
    if (operation == "app.identifier") return Outcome::success(identity::kIdentifier);
    if (operation == "app.shell_version") return Outcome::success(identity::kVersion);
    if (operation == "window.title") return Outcome::success(window_.title());
    if (operation == "window.is_maximized") return Outcome::success(window_.isMaximized());
    if (operation == "window.is_minimized") return Outcome::success(window_.isMinimized());
    if (operation == "window.is_fullscreen") return Outcome::success(window_.isFullscreen());
    if (operation == "window.is_focused") return Outcome::success(window_.isFocused());
    if (operation == "window.is_visible") return Outcome::success(window_.isVisible());
    if (operation == "window.inner_size") return Outcome::success(sizeJson(window_.innerSize()));
    if (operation == "window.outer_size") return Outcome::success(sizeJson(window_.outerSize()));
    if (operation == "window.inner_position" || operation == "window.outer_position") {
      const auto at = window_.outerPosition();
      return Outcome::success(Json{{"x", at.x}, {"y", at.y}});
    }
    if (operation == "window.scale_factor") return Outcome::success(window_.scaleFactor());
    if (operation == "window.theme") return Outcome::success(window_.theme());
    if (operation == "window.set_title") {
      window_.setTitle(typed.string("title"));
      return done();
    }
    if (operation == "window.minimize") {
      window_.minimize();
      return done();
    }
    if (operation == "window.toggle_maximize") {
      window_.toggleMaximize();
      return done();
    }
    if (operation == "window.start_dragging") {
      window_.startDragging();
      return done();
    }
    if (operation == "window.set_fullscreen") {
      window_.setFullscreen(booleanArg(operation, args, "fullscreen"));
      return done();
    }
    if (operation == "window.close") {
      window_.close();
      return done();
    }
    if (operation == "window.destroy") {
      window_.destroy();
      return done();
    }
    if (operation == "webview.toggle_devtools") {
      window_.toggleDevtools();
      return done();
    }
    if (operation == "opener.open_url") {
      const std::string url = typed.string("url");
      if (!isOpenableUrl(url)) return Outcome::failure("不允许打开此链接: " + url);
      return openerResult(opener_.openUrl(url));
    }
    if (operation == "opener.open_path") {
      const std::string path = typed.string("path");
      if (!pathExists(path)) return Outcome::failure("路径不存在: " + path);
      return openerResult(opener_.openPath(path));
    }
    if (operation == "opener.reveal_item") {
      // Shows the folder that holds the item; file managers differ in how they select it.
      const std::string path = typed.string("path");
      if (!pathExists(path)) return Outcome::failure("路径不存在: " + path);
      const size_t slash = path.find_last_of('/');
      const std::string folder = slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1));
      return openerResult(opener_.openPath(folder));
    }
  } catch (const ArgumentError& error) {
    return Outcome::failure(error.message);
  }
  // Granted by the table but served by a service that is not part of this build yet.
  return Outcome::failure("此版本尚未提供: " + std::string(operation));
}

}  // namespace lorvane
