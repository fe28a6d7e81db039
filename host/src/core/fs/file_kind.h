#pragma once

#include <string>

namespace lorvane {

// The path's metadata can be read through links. Safe from any thread.
bool pathExists(const std::string& path);

// The folder test: the path's metadata, read through links, says it is a directory. A path
// whose metadata cannot be read is not a folder. Safe from any thread.
bool isFolder(const std::string& path);

// The path's metadata, read through links, says it is a regular file. Safe from any thread.
bool isRegularFile(const std::string& path);

}  // namespace lorvane
