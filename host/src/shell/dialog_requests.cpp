/*
 * Turns the JSON arguments of the open, save and message dialogs into option structs, and builds
 * file name patterns from filter extensions. Each reader wraps its arguments in a CallArgs, which
 * knows the operation, fetches fields by name and is told of bad values through `wrong`. The open
 * and save readers share readFilters, which checks every filter entry and brings its extensions to
 * one form.
 */
#include "shell/dialog_requests.h"

#include <utility>

#include "core/command/call_args.h"
#include "core/text/ascii_case.h"
#include "shell/shell_limits.h"
#include "shell/shell_messages.h"

namespace lorvane {
namespace {

// Pattern characters would change what an extension matches, and a separator would reach
// into other folders; neither belongs in an extension.
bool isPlainExtension(std::string_view extension) {
  // The lone "*" is let through before the loop, which refuses that character anywhere else, so
  // "*.md" is not a plain extension.
  if (extension == "*") return true;
  if (extension.empty()) return false;
  for (const char c : extension) {
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '/' || c == '\\' || c == '\0') {
      return false;
    }
  }
  return true;
}

std::vector<FileFilter> readFilters(const CallArgs& reader) {
  const Json* list = reader.find("filters");
  // A missing list means no filters and is not an error.
  if (!list) return {};
  // Here and below, the lines after a `wrong` call use the value as if it had passed the check, so
  // they depend on that call not returning.
  if (!list->is_array()) reader.wrong("filters", kFilterListShape);
  std::vector<FileFilter> filters;
  for (const Json& entry : *list) {
    if (!entry.is_object()) reader.wrong("filters", kFilterListShape);
    const auto name = entry.find("name");
    const auto extensions = entry.find("extensions");
    // The end tests must come first, because a missing field has no value to ask for its type.
    if (name == entry.end() || !name->is_string() || extensions == entry.end() ||
        !extensions->is_array()) {
      reader.wrong("filters", kFilterListShape);
    }
    FileFilter filter{name->get<std::string>(), {}};
    for (const Json& extension : *extensions) {
      if (!extension.is_string()) reader.wrong("filters", kFilterListShape);
      // Only one leading dot is dropped: ".md" becomes "md", ".tar.gz" becomes "tar.gz", and ".*"
      // becomes the wildcard "*".
      std::string text = extension.get<std::string>();
      // Written with or without its dot, as file types usually are.
      if (text.size() > 1 && text.front() == '.') text.erase(0, 1);
      if (!isPlainExtension(text)) {
        // Quotes the extension as it was sent, with its dot, not the shortened text.
        reader.wrong("filters", plainExtensionInsteadOf(extension.get<std::string>()));
      }
      filter.extensions.push_back(std::move(text));
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

}  // namespace

OpenDialogOptions readOpenDialogArgs(std::string_view operation, const Json& args) {
  const CallArgs reader(Caller::Shell, operation, args);
  OpenDialogOptions options;
  options.directory = reader.optionalBoolean("directory", false);
  options.multiple = reader.optionalBoolean("multiple", false);
  options.title = reader.optionalString("title", kMaxTitleBytes);
  options.filters = readFilters(reader);
  return options;
}

SaveDialogOptions readSaveDialogArgs(std::string_view operation, const Json& args) {
  const CallArgs reader(Caller::Shell, operation, args);
  SaveDialogOptions options;
  options.title = reader.optionalString("title", kMaxTitleBytes);
  options.defaultPath = reader.optionalPath("defaultPath", kMaxPathBytes);
  options.filters = readFilters(reader);
  return options;
}

MessageOptions readMessageArgs(std::string_view operation, const Json& args) {
  const CallArgs reader(Caller::Shell, operation, args);
  MessageOptions options;
  options.message = reader.string("message", kMaxMessageBytes);
  options.title = reader.optionalString("title", kMaxTitleBytes);
  // Empty text and "info" leave the default of MessageOptions in place. Any other unknown word is
  // refused instead of quietly shown as the default; `buttons` below follows the same rule with
  // "ok".
  const std::string kind = reader.optionalString("kind");
  if (kind == "warning") {
    options.kind = MessageKind::kWarning;
  } else if (kind == "error") {
    options.kind = MessageKind::kError;
  } else if (!kind.empty() && kind != "info") {
    reader.wrong("kind", kMessageKinds);
  }
  const std::string buttons = reader.optionalString("buttons");
  if (buttons == "yesNo") {
    options.buttons = MessageButtons::kYesNo;
  } else if (!buttons.empty() && buttons != "ok") {
    reader.wrong("buttons", kMessageButtonSets);
  }
  return options;
}

// Spells out both cases of each ASCII letter for a matcher that is case sensitive: "mp3" becomes
// "*.[mM][pP]3". The extension must already have passed isPlainExtension, since characters other
// than letters are copied unescaped and a bracket would change the pattern.
std::string caseInsensitiveExtensionPattern(std::string_view extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  for (const char c : extension) {
    const char lower = asciiLower(c);
    // Only a to z get a separate upper form; for a digit both forms are equal, so it is added
    // without brackets.
    const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
    if (lower == upper) {
      pattern.push_back(c);
    } else {
      pattern += {'[', lower, upper, ']'};
    }
  }
  return pattern;
}

}  // namespace lorvane
