#pragma once

#include <string>
#include <string_view>

#include "core/json.h"
#include "shell/dialogs.h"

namespace lorvane {

// The page's argument records for the dialog service, read into the platform's options.
// Each raises ArgumentError, naming the operation and the key, before any dialog is shown.
// Safe from any thread.
OpenDialogOptions readOpenDialogArgs(std::string_view operation, const Json& args);
SaveDialogOptions readSaveDialogArgs(std::string_view operation, const Json& args);
MessageOptions readMessageArgs(std::string_view operation, const Json& args);

// A file-name pattern matching "*.<extension>" in any letter case ("md" gives "*.[mM][dD]"),
// for platforms whose patterns are case-sensitive. "*" gives "*". Expects an extension that
// the readers above accepted.
std::string caseInsensitiveExtensionPattern(std::string_view extension);

}  // namespace lorvane
