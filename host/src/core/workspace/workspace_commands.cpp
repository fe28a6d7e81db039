#include "core/workspace/workspace_commands.h"

namespace lorvane {

Outcome scanWorkspaceRoot(const std::string& root) { return Outcome::failure("不是有效目录: " + root); }
Outcome listWorkspaceDir(const std::string& path) { return Outcome::failure("不是有效目录: " + path); }
Outcome probeWorkspaceSubdirs(const std::string& parent, const std::vector<std::string>&) {
  return Outcome::failure("不是有效目录: " + parent);
}
Outcome findFirstMarkdown(const std::string& root) { return Outcome::failure("不是有效目录: " + root); }
Outcome listMarkdownFiles(const std::string& root) { return Outcome::failure("不是有效目录: " + root); }

}  // namespace lorvane
