#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/dialogs.h"
#include "shell/gtk/gobject_ptr.h"

namespace lorvane::gtk {

// File choosers through GtkFileChooserNative, so that a desktop portal is used where there
// is one (GTK falls back to its own dialog elsewhere), and message boxes as GtkMessageDialog;
// all modal to the main window and answered from their response signals, never from a
// nested loop. Main thread only.
//
// Ownership: the open file chooser is held by `fileChooser_` until it answers; each message
// box is a toplevel owned by GTK, destroyed when it answers or with its parent. Dialogs still
// open when this object goes away are destroyed without answering.
class GtkDialogs final : public Dialogs {
 public:
  explicit GtkDialogs(GtkWindow* parent) : parent_(parent) {}
  GtkDialogs(const GtkDialogs&) = delete;
  GtkDialogs& operator=(const GtkDialogs&) = delete;
  ~GtkDialogs() override;

  void chooseToOpen(const OpenDialogOptions& options,
                    std::function<void(std::vector<std::string>)> done) override;
  void chooseToSave(const SaveDialogOptions& options,
                    std::function<void(std::optional<std::string>)> done) override;
  void showMessage(const MessageOptions& options, std::function<void(bool)> done) override;

 private:
  // The chooser's answer: the chosen paths, none when cancelled.
  using ChooserDone = std::function<void(std::vector<std::string>)>;
  void runChooser(GtkFileChooserNative* chooser, ChooserDone done);
  static void onChooserResponse(GtkNativeDialog* chooser, gint response, gpointer self);

  GtkWindow* parent_;  // borrowed: the main window
  GObjectPtr<GtkFileChooserNative> fileChooser_;
  ChooserDone chooserDone_;
  std::set<GtkWidget*> messages_;  // open message boxes, each removed as it is destroyed
};

}  // namespace lorvane::gtk
