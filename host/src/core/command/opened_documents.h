#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/platform/file_identity.h"

namespace lorvane {

// The files whose text the page has been given in this run. Every tab is filled through
// `read_text_file`, so each document open in a tab is among them; a PDF export never
// replaces one of them, whatever name the page gives it. The record keeps files whose tab
// has closed since: it errs on the side of refusing, and only for files read as text that
// now carry a .pdf name. Any thread.
class OpenedDocuments {
 public:
  // Remembers the file `path` names now; a path that names nothing is ignored.
  void remember(const std::string& path);
  bool contains(const FileIdentity& identity) const;

 private:
  mutable std::mutex mutex_;
  std::vector<FileIdentity> files_;  // guarded by mutex_
};

}  // namespace lorvane
