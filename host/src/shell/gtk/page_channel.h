#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string_view>

#include "core/command/host_calls.h"
#include "core/command/host_services.h"

namespace lorvane::gtk {

// The page's one message handler: looks each call up in the host's table once and answers it
// on the window thread, whichever thread the entry runs on. Messages from any page other than
// the embedded one are refused. Main thread only, except
// where stated.
class PageChannel {
 public:
  PageChannel(WebKitWebView* view, WebKitUserContentManager* content, HostCalls& calls);
  PageChannel(const PageChannel&) = delete;
  PageChannel& operator=(const PageChannel&) = delete;

  static constexpr const char* kHandlerName = "lorvane";

 private:
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* message,
                            WebKitScriptMessageReply* reply, gpointer self);
  void handle(JSCValue* message, WebKitScriptMessageReply* reply);

  WebKitWebView* view_;
  HostCalls& calls_;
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
