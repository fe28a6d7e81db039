/*
 * Keeps a list of file identities without duplicates, compared by identity and not by path text.
 */
#include "core/command/opened_documents.h"

#include <algorithm>

namespace lorvane {

void OpenedDocuments::remember(const std::string& path) {
  const std::optional<FileIdentity> identity = fileIdentity(path);
  if (!identity) return;
  // Locked only after the file lookup, so a slow disk does not hold up contains.
  const std::lock_guard lock(mutex_);
  if (std::find(files_.begin(), files_.end(), *identity) == files_.end()) {
    files_.push_back(*identity);
  }
}

bool OpenedDocuments::contains(const FileIdentity& identity) const {
  const std::lock_guard lock(mutex_);
  return std::find(files_.begin(), files_.end(), identity) != files_.end();
}

}  // namespace lorvane
