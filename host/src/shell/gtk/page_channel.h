#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string_view>

#include "core/command/command_router.h"
#include "core/command/host_services.h"
#include "shell/shell_bridge.h"

namespace lorvane::gtk {

// The page's one message handler: commands go to the router, shell calls to the bridge.
// Messages from any page other than the embedded one are refused. Main thread only, except
// where stated.
class PageChannel {
 public:
  PageChannel(WebKitWebView* view, WebKitUserContentManager* content, CommandRouter& router,
              ShellBridge& bridge);
  PageChannel(const PageChannel&) = delete;
  PageChannel& operator=(const PageChannel&) = delete;

  static constexpr const char* kHandlerName = "lorvane";

 private:
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* message,
                            WebKitScriptMessageReply* reply, gpointer self);
  void handle(JSCValue* message, WebKitScriptMessageReply* reply);

  WebKitWebView* view_;
  CommandRouter& router_;
  ShellBridge& bridge_;
};

// Delivers host events to the page's listeners. `emit` is callable from any thread.
class PageEventEmitter final : public EventEmitter {
 public:
  explicit PageEventEmitter(WebKitWebView* view) : view_(view) {}
  void emit(std::string_view event, Json payload) override;
  // Main thread: the view is going away; later events are dropped.
  void detach();

 private:
  // Read and written on the main thread only.
  WebKitWebView* view_;
};

}  // namespace lorvane::gtk
