/*
 * Answers the page's calls to the shell by looking the operation name up in one constant table and
 * running the handler found there. ShellBridge::call packs its services and the arguments into a
 * Call, and the handler either returns an Outcome at once or keeps the reply for later. Handlers
 * that take arguments read them before acting, and a rejected one surfaces as an ArgumentError
 * that call turns into a failure. The open and save dialogs share one flag, so they exclude each
 * other across calls.
 */
#include "shell/shell_bridge.h"

#include <algorithm>
#include <utility>

#include "core/command/call_args.h"
#include "shell/app_identity.h"
#include "shell/dialog_requests.h"
#include "shell/page_origin.h"
#include "shell/program_version.h"
#include "shell/shell_limits.h"
#include "shell/shell_messages.h"

namespace lorvane {
namespace {

// Holds only references, a pointer and a view, and lives on the stack of ShellBridge::call, so it
// is gone by the time a dialog answers. A handler that answers later must copy what its callback
// needs.
struct Call {
  WindowControl& window;
  Opener& opener;
  Dialogs& dialogs;
  NativeMenu& menu;
  Updater* updater;
  const std::shared_ptr<bool>& fileDialogOpen;
  std::string_view operation;
  const Json& args;

  // The handlers leave an ArgumentError from reading uncaught; ShellBridge::call answers it.
  CallArgs reader() const { return CallArgs(Caller::Shell, operation, args); }
};

using Reply = ShellBridge::Reply;
// Most operations answer at once; those that wait on the user answer through the reply.
using AnswerNow = Outcome (*)(const Call&);
using AnswerLater = void (*)(const Call&, Reply);

// The handler's type picks the constructor, so just one of now and later is set, and call branches
// on that. A lambda in the table must capture nothing, since only then does it convert to a plain
// function pointer.
struct Operation {
  constexpr Operation(std::string_view operationName, AnswerNow handler)
      : name(operationName), now(handler) {}
  constexpr Operation(std::string_view operationName, AnswerLater handler)
      : name(operationName), later(handler) {}
  std::string_view name;
  AnswerNow now = nullptr;
  AnswerLater later = nullptr;
};

Json sizeJson(WindowControl::Size size) {
  return Json{{"width", size.width}, {"height", size.height}};
}

Outcome openerResult(const Result<void>& opened) {
  return opened.ok() ? Outcome::success(nullptr) : Outcome::failure(opened.error());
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

// Value points to the variable that holds the text, because the address of a string literal is not
// allowed as a template argument.
template <auto Value>
Outcome constant(const Call&) {
  return Outcome::success(*Value);
}

Outcome innerPosition(const Call& call) {
  const auto at = call.window.innerPosition();
  return Outcome::success(Json{{"x", at.x}, {"y", at.y}});
}

Outcome version(const Call&) {
  return Outcome::success(std::string(programVersion()));
}

constexpr const char* const* kProductName = &identity::kProductName;
constexpr const char* const* kIdentifier = &identity::kIdentifier;

// One file dialog at a time: a second would stack on the first, and the page's answers
// would no longer match its questions. Answers false, having replied, when one is open.
bool claimFileDialog(const Call& call, const Reply& reply) {
  if (*call.fileDialogOpen) {
    reply(Outcome::failure(std::string(kFileDialogOpenPrefix) + std::string(call.operation)));
    return false;
  }
  *call.fileDialogOpen = true;
  return true;
}

void openDialog(const Call& call, Reply reply) {
  // Read before the flag is claimed: if a bad argument raised its error after the claim, no
  // callback would clear the flag and later file dialogs would be refused.
  const OpenDialogOptions options = readOpenDialogArgs(call.operation, call.args);
  if (!claimFileDialog(call, reply)) return;
  // The callback owns a copy of the shared pointer, so the flag outlives the Call and even the
  // bridge. It is cleared before the reply, so a reply that leads straight to another file dialog
  // is not refused.
  call.dialogs.chooseToOpen(options, [open = call.fileDialogOpen, multiple = options.multiple,
                                      reply = std::move(reply)](std::vector<std::string> paths) {
    *open = false;
    // No paths answers null. With multiple set, a single choice /a still answers the list ["/a"];
    // without it the answer is the bare string "/a".
    if (paths.empty()) {
      reply(Outcome::success(nullptr));
    } else if (multiple) {
      reply(Outcome::success(Json(std::move(paths))));
    } else {
      reply(Outcome::success(Json(std::move(paths.front()))));
    }
  });
}

// Claims the same flag as openDialog, so a save dialog is also refused while an open dialog is up,
// and reads its arguments before the claim for the same reason.
void saveDialog(const Call& call, Reply reply) {
  const SaveDialogOptions options = readSaveDialogArgs(call.operation, call.args);
  if (!claimFileDialog(call, reply)) return;
  call.dialogs.chooseToSave(options, [open = call.fileDialogOpen,
                                      reply = std::move(reply)](std::optional<std::string> path) {
    *open = false;
    reply(Outcome::success(path ? Json(std::move(*path)) : Json(nullptr)));
  });
}

// The updater's operations; a build without one answers as for any service it lacks.
bool claimUpdater(const Call& call, const Reply& reply) {
  if (call.updater) return true;
  reply(Outcome::failure(std::string(kCallNotProvidedPrefix) + std::string(call.operation)));
  return false;
}

std::uint64_t updateHandle(const Call& call) {
  // The lower bound of 0 keeps out negative numbers, which the cast would turn into huge handles:
  // -1 would become 18446744073709551615.
  return static_cast<std::uint64_t>(call.reader().integer("handle", 0, kMaxUpdateHandle));
}

void updaterCheck(const Call& call, Reply reply) {
  if (claimUpdater(call, reply)) call.updater->check(std::move(reply));
}

void updaterDownload(const Call& call, Reply reply) {
  // The handle is read first, so a bad one is answered as an argument error even when there is no
  // updater.
  const std::uint64_t handle = updateHandle(call);
  if (claimUpdater(call, reply)) call.updater->download(handle, std::move(reply));
}

void updaterInstall(const Call& call, Reply reply) {
  const std::uint64_t handle = updateHandle(call);
  if (claimUpdater(call, reply)) call.updater->install(handle, std::move(reply));
}

// Close is given no reply to keep, so the null answer is sent here as soon as it returns.
void updaterClose(const Call& call, Reply reply) {
  const std::uint64_t handle = updateHandle(call);
  if (!claimUpdater(call, reply)) return;
  call.updater->close(handle);
  reply(Outcome::success(nullptr));
}

// Does not claim the file dialog flag, so a message can be asked for while a file dialog is open.
void messageDialog(const Call& call, Reply reply) {
  call.dialogs.showMessage(
      readMessageArgs(call.operation, call.args),
      [reply = std::move(reply)](bool accepted) { reply(Outcome::success(accepted)); });
}

Json sizeJson(MenuBarSize size) {
  return Json{{"width", size.width}, {"height", size.height}};
}

Outcome installMenu(const Call& call) {
  return Outcome::success(
      sizeJson(call.menu.install(readMenuDescription(call.operation, call.args))));
}

Outcome setMenuChecks(const Call& call) {
  const std::vector<std::string> unknown =
      call.menu.setChecked(readMenuChecks(call.operation, call.args));
  if (unknown.empty()) return Outcome::success(nullptr);
  std::string message(kMenuNoSuchCheckPrefix);
  // The answer names a few; a page that sent thousands is told how many, not each.
  const size_t shown = std::min(unknown.size(), kMenuUnknownIdsShown);
  for (size_t i = 0; i < shown; ++i) message += (i ? "、" : "") + unknown[i];
  // The number given is the total, not the rest: with 12 unknown ids the message lists 10 and then
  // says there are 12 in all.
  if (shown < unknown.size()) message += menuMoreUnknownIds(unknown.size());
  return Outcome::failure(message);
}

// Only what the page needs.
constexpr Operation kOperations[] = {
    {"app.name", constant<kProductName>},
    {"app.version", version},
    {"app.identifier", constant<kIdentifier>},
    {"window.is_maximized", query<&WindowControl::isMaximized>},
    {"window.is_minimized", query<&WindowControl::isMinimized>},
    {"window.is_fullscreen", query<&WindowControl::isFullscreen>},
    {"window.is_visible", query<&WindowControl::isVisible>},
    {"window.inner_size",
     [](const Call& c) { return Outcome::success(sizeJson(c.window.innerSize())); }},
    {"window.inner_position", innerPosition},
    {"window.set_title",
     [](const Call& c) {
       c.window.setTitle(c.reader().string("title", kMaxTitleBytes));
       return Outcome::success(nullptr);
     }},
    {"window.minimize", act<&WindowControl::minimize>},
    {"window.toggle_maximize", act<&WindowControl::toggleMaximize>},
    {"window.start_dragging", act<&WindowControl::startDragging>},
    {"window.set_fullscreen",
     [](const Call& c) {
       c.window.setFullscreen(c.reader().boolean("fullscreen"));
       return Outcome::success(nullptr);
     }},
    {"window.close", act<&WindowControl::close>},
    {"window.destroy", act<&WindowControl::destroy>},
    {"window.intercept_close",
     [](const Call& c) {
       c.window.setCloseIntercepted(c.reader().boolean("intercept"));
       return Outcome::success(nullptr);
     }},
    {"opener.open_url",
     [](const Call& c) {
       const std::string url = c.reader().path("url", kMaxPathBytes);
       // Checked before the opener is called, so a refused link goes no further; the failure
       // quotes it.
       if (!isOpenableUrl(url)) return Outcome::failure(std::string(kUrlNotOpenablePrefix) + url);
       return openerResult(c.opener.openUrl(url));
     }},
    {"dialog.open", openDialog},
    {"dialog.save", saveDialog},
    {"dialog.message", messageDialog},
    {"menu.set", installMenu},
    {"menu.set_checked", setMenuChecks},
    {"menu.checked_items",
     [](const Call& c) { return Outcome::success(Json(c.menu.checkedItems())); }},
    {"menu.place",
     [](const Call& c) {
       return Outcome::success(sizeJson(c.menu.place(readMenuPlacement(c.operation, c.args))));
     }},
    {"updater.check", updaterCheck},
    {"updater.download", updaterDownload},
    {"updater.install", updaterInstall},
    {"updater.close", updaterClose},
};

}  // namespace

// Names are compared whole and case counts, so "Window.close" matches no entry and gets the
// not-permitted answer at the end.
void ShellBridge::call(std::string_view operation, const Json& args, Reply reply) {
  // Being in the table is what permits a call: changing the window's geometry from script
  // (set_position, set_size and the like) is deliberately absent.
  for (const Operation& entry : kOperations) {
    if (entry.name != operation) continue;
    const Call call{window_, opener_, dialogs_, menu_, updater_, fileDialogOpen_, operation, args};
    try {
      if (entry.now) {
        reply(entry.now(call));
      } else {
        // Arguments are read before anything is shown, so a rejection is the only answer.
        entry.later(call, reply);
      }
    } catch (const ArgumentError& error) {
      // This needs a usable reply, which is why the deferred handler above is given a copy: after
      // a move the function could be empty, and calling it would throw. Exceptions of other types
      // pass on to the caller.
      reply(Outcome::failure(error.message));
    }
    return;
  }
  reply(Outcome::failure(std::string(kCallNotPermittedPrefix) + std::string(operation)));
}

}  // namespace lorvane
