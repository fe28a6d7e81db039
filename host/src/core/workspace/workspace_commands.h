#pragma once

#include <string>
#include <vector>

#include "core/command/outcome.h"

namespace lorvane {

// Bodies of the workspace commands. Each blocks on the file system for as long as it takes,
// keeps no state and is safe to run on any thread, several at once.
Outcome scanWorkspaceRoot(const std::string& root);
Outcome listWorkspaceDir(const std::string& path);
Outcome probeWorkspaceSubdirs(const std::string& parent, const std::vector<std::string>& subdirs);
Outcome findFirstMarkdown(const std::string& root);
Outcome listMarkdownFiles(const std::string& root);

}  // namespace lorvane
