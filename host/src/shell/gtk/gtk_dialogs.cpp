#include "shell/gtk/gtk_dialogs.h"

#include <memory>
#include <utility>

#include "core/text/utf8.h"
#include "shell/app_identity.h"
#include "shell/dialog_requests.h"
#include "shell/shell_messages.h"

namespace lorvane::gtk {
namespace {

void addFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& filter : filters) {
    GtkFileFilter* gtkFilter = gtk_file_filter_new();  // floating: the chooser takes it
    gtk_file_filter_set_name(gtkFilter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
      // GTK's patterns are case-sensitive; files named NOTES.MD are Markdown all the same.
      gtk_file_filter_add_pattern(gtkFilter, caseInsensitiveExtensionPattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtkFilter);
  }
}

// Shows `defaultPath` in a save dialog: a folder is opened; a file's folder is opened and its
// name suggested; a bare name is only suggested.
void applyDefaultPath(GtkFileChooser* chooser, const std::string& defaultPath) {
  if (defaultPath.empty()) return;
  if (g_file_test(defaultPath.c_str(), G_FILE_TEST_IS_DIR)) {
    GCharPtr folder(g_canonicalize_filename(defaultPath.c_str(), nullptr));
    gtk_file_chooser_set_current_folder(chooser, folder.get());
    return;
  }
  if (defaultPath.find('/') != std::string::npos) {
    GCharPtr folder(g_path_get_dirname(defaultPath.c_str()));
    GCharPtr absolute(g_canonicalize_filename(folder.get(), nullptr));
    gtk_file_chooser_set_current_folder(chooser, absolute.get());
  }
  GCharPtr name(g_path_get_basename(defaultPath.c_str()));
  gtk_file_chooser_set_current_name(chooser, name.get());
}

struct MessageRequest {
  std::function<void(bool)> done;
};

void onMessageResponse(GtkDialog* dialog, gint response, gpointer data) {
  auto* request = static_cast<MessageRequest*>(data);
  std::function<void(bool)> done = std::move(request->done);
  request->done = nullptr;
  // Frees the request too, once this handler returns.
  gtk_widget_destroy(GTK_WIDGET(dialog));
  if (done) done(response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES);
}

}  // namespace

GtkDialogs::~GtkDialogs() {
  if (fileChooser_) {
    g_signal_handlers_disconnect_by_data(fileChooser_.get(), this);
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(fileChooser_.get()));
  }
  const std::set<GtkWidget*> open = std::move(messages_);
  messages_.clear();
  for (GtkWidget* message : open) {
    g_signal_handlers_disconnect_by_data(message, this);
    gtk_widget_destroy(message);  // drops its request without answering
  }
}

void GtkDialogs::chooseToOpen(const OpenDialogOptions& options,
                              std::function<void(std::vector<std::string>)> done) {
  const char* fallbackTitle = options.directory ? kChooseFolderTitle : kOpenFileTitle;
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      options.title.empty() ? fallbackTitle : options.title.c_str(), parent_,
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
      nullptr, nullptr);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), options.multiple);
  if (options.directory) {
    // GTK's own chooser would start on its recent files, where no folder can be chosen and
    // its accept button stays disabled. A file type list would have nothing to act on.
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), g_get_home_dir());
  } else {
    addFilters(GTK_FILE_CHOOSER(chooser), options.filters);
  }
  runChooser(chooser, std::move(done));
}

void GtkDialogs::chooseToSave(const SaveDialogOptions& options,
                              std::function<void(std::optional<std::string>)> done) {
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(options.title.empty() ? kSaveFileTitle : options.title.c_str(),
                                  parent_, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
  addFilters(GTK_FILE_CHOOSER(chooser), options.filters);
  applyDefaultPath(GTK_FILE_CHOOSER(chooser), options.defaultPath);
  runChooser(chooser, [done = std::move(done)](std::vector<std::string> paths) {
    done(paths.empty() ? std::nullopt : std::optional<std::string>(std::move(paths.front())));
  });
}

void GtkDialogs::runChooser(GtkFileChooserNative* chooser, ChooserDone done) {
  if (fileChooser_) {
    // The caller lets only one chooser open at a time; a second one would be a fault there,
    // and answering it as cancelled keeps the first one's answer its own.
    g_object_unref(chooser);
    done({});
    return;
  }
  fileChooser_ = GObjectPtr<GtkFileChooserNative>::adopt(chooser);
  chooserDone_ = std::move(done);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  g_signal_connect(chooser, "response", G_CALLBACK(onChooserResponse), this);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void GtkDialogs::onChooserResponse(GtkNativeDialog* chooser, gint response, gpointer data) {
  auto* self = static_cast<GtkDialogs*>(data);
  std::vector<std::string> paths;
  if (response == GTK_RESPONSE_ACCEPT) {
    // Only local files: a portal may offer locations that have no path.
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(chooser));
    for (GSList* name = names; name; name = name->next) {
      paths.push_back(toLossyUtf8(static_cast<const char*>(name->data)));
    }
    g_slist_free_full(names, g_free);
  }
  g_signal_handlers_disconnect_by_data(chooser, self);
  ChooserDone done = std::move(self->chooserDone_);
  self->chooserDone_ = nullptr;
  // The answer is the chooser's last act; GTK allows dropping it from its own response.
  self->fileChooser_.reset();
  if (done) done(std::move(paths));
}

void GtkDialogs::showMessage(const MessageOptions& options, std::function<void(bool)> done) {
  GtkMessageType type = GTK_MESSAGE_INFO;
  if (options.kind == MessageKind::kWarning) type = GTK_MESSAGE_WARNING;
  if (options.kind == MessageKind::kError) type = GTK_MESSAGE_ERROR;
  const bool yesNo = options.buttons == MessageButtons::kYesNo;
  GtkWidget* dialog = gtk_message_dialog_new(
      parent_, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
      yesNo ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s", options.message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog),
                       options.title.empty() ? identity::kProductName : options.title.c_str());
  // Return answers OK or Yes; Escape or closing the box answers no.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), yesNo ? GTK_RESPONSE_YES : GTK_RESPONSE_OK);

  messages_.insert(dialog);
  g_signal_connect(dialog, "destroy", G_CALLBACK(+[](GtkWidget* widget, gpointer self) {
                     static_cast<GtkDialogs*>(self)->messages_.erase(widget);
                   }),
                   this);
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(onMessageResponse), new MessageRequest{std::move(done)},
      [](gpointer request, GClosure*) { delete static_cast<MessageRequest*>(request); },
      static_cast<GConnectFlags>(0));
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace lorvane::gtk
