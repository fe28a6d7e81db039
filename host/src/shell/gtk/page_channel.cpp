#include "shell/gtk/page_channel.h"

#include <string>

#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/main_thread.h"
#include "shell/json_depth.h"
#include "shell/page_message.h"
#include "shell/page_origin.h"
#include "shell/page_text.h"
#include "shell/shell_messages.h"

namespace lorvane::gtk {
namespace {

// One outstanding answer. Holds the reply and the script context it belongs to, and answers
// on the main thread whichever thread the outcome comes from.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(GObjectPtr<JSCContext>::share(context)) {}
  ~PendingReply() { webkit_script_message_reply_unref(reply_); }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // How a value travels: commands as the JSON text of their value, which the page parses
  // itself, since a value built here reaches the page with the keys of its records in any
  // order; the shell's services as a value built here.
  enum class Form { JsonText, Value };

  void answer(const Outcome& outcome, Form form) {
    if (!outcome.ok()) {
      webkit_script_message_reply_return_error_message(reply_,
                                                       withVisibleNuls(outcome.error()).c_str());
      return;
    }
    // Text that is not valid UTF-8 must not make the answer itself fail. A NUL inside a string
    // is written as \u0000, so the text holds none.
    const std::string json = outcome.value().dump(-1, ' ', false, Json::error_handler_t::replace);
    GObjectPtr<JSCValue> value = GObjectPtr<JSCValue>::adopt(
        form == Form::JsonText ? jsc_value_new_string(context_.get(), json.c_str())
                               : jsc_value_new_from_json(context_.get(), json.c_str()));
    if (!value) {
      webkit_script_message_reply_return_error_message(reply_, kReplyNotDeliverable);
      return;
    }
    webkit_script_message_reply_return_value(reply_, value.get());
  }

 private:
  WebKitScriptMessageReply* reply_;
  GObjectPtr<JSCContext> context_;
};

std::string stringField(const Json& message, const char* key) {
  const auto found = message.find(key);
  return found != message.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

PageChannel::PageChannel(WebKitWebView* view, WebKitUserContentManager* content,
                         CommandRouter& router, ShellBridge& bridge)
    : view_(view), router_(router), bridge_(bridge) {
  g_signal_connect(content, "script-message-with-reply-received::lorvane", G_CALLBACK(onMessage),
                   this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName,
                                                                         nullptr);
}

gboolean PageChannel::onMessage(WebKitUserContentManager*, JSCValue* message,
                                WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<PageChannel*>(self)->handle(message, reply);
  return TRUE;
}

void PageChannel::handle(JSCValue* message, WebKitScriptMessageReply* reply) {
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
  using Form = PendingReply::Form;
  // Frames are refused by the page's policy and the main frame cannot leave the embedded
  // page, so the view's address is the sender's origin.
  const char* uri = webkit_web_view_get_uri(view_);
  if (!uri || !isEmbeddedPageUri(uri)) {
    pending->answer(Outcome::failure(std::string(kForeignSender)), Form::Value);
    return;
  }
  try {
    GCharPtr text(jsc_value_to_json(message, 0));
    // Refused before parsing: the parse and the copy of the arguments recurse per level, and
    // a huge message would hold the window while it is built. One level more for the
    // envelope around the arguments.
    const std::string_view json = text ? std::string_view(text.get()) : std::string_view();
    switch (
        measureMessage(json, {kMaxPageMessageBytes, kMaxArgumentDepth + 1, kMaxKeysPerObject})) {
      case MessageShape::Within:
        break;
      case MessageShape::TooLarge:
        pending->answer(Outcome::failure(std::string(kMessageTooLarge)), Form::Value);
        return;
      case MessageShape::TooDeep:
        pending->answer(Outcome::failure(std::string(kMessageTooDeep)), Form::Value);
        return;
      case MessageShape::TooManyKeys:
        pending->answer(Outcome::failure(std::string(kMessageTooManyKeys)), Form::Value);
        return;
    }
    const Json request = parseMessage(json).value_or(Json());
    if (!request.is_object()) {
      pending->answer(Outcome::failure(std::string(kInvalidMessage)), Form::Value);
      return;
    }
    const std::string kind = stringField(request, "kind");
    const Json args = request.contains("args") ? request["args"] : Json::object();
    if (kind == "command") {
      // The router may answer from another thread and keep its copy of this function there
      // after the answer went: the reply is moved to the main thread, so that it is also let
      // go of there. Each request is answered once, so the slot is taken once.
      auto slot = std::make_shared<std::shared_ptr<PendingReply>>(std::move(pending));
      router_.dispatch(stringField(request, "name"), args, [slot](Outcome outcome) {
        runOnMainThread([reply = std::move(*slot), outcome = std::move(outcome)] {
          if (reply) reply->answer(outcome, Form::JsonText);
        });
      });
    } else if (kind == "shell") {
      // Dialogs answer once the user has; the page's promise waits for them.
      bridge_.call(stringField(request, "op"), args,
                   [pending](const Outcome& outcome) { pending->answer(outcome, Form::Value); });
    } else {
      pending->answer(Outcome::failure(std::string(kInvalidMessage)), Form::Value);
    }
  } catch (const std::exception& error) {
    if (pending) {
      pending->answer(Outcome::failure(std::string(kMessageFailedPrefix) + error.what()),
                      Form::Value);
    }
  }
}

void PageEventEmitter::emit(std::string_view event, Json payload) {
  const Json envelope{{"event", std::string(event)}, {"payload", std::move(payload)}};
  // The detail travels as one JSON string literal, so the script is data plus one call.
  const std::string detail = Json(envelope.dump(-1, ' ', false, Json::error_handler_t::replace))
                                 .dump(-1, ' ', true, Json::error_handler_t::replace);
  std::string script =
      "window.dispatchEvent(new CustomEvent('lorvane-host-event',{detail:" + detail + "}));";
  runOnMainThread([this, script = std::move(script)] {
    if (!view_) return;
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  });
}

void PageEventEmitter::detach() {
  view_ = nullptr;
}

}  // namespace lorvane::gtk
