#pragma once

#include <string>
#include <vector>

namespace lorvane {

// One argument quoted so that the C runtime's parser (CommandLineToArgvW's rules) reads it
// back unchanged: left bare when it holds no space, tab, line break or quote and is not
// empty; otherwise in quotes, with the backslashes before a quote or the closing quote
// doubled and each quote escaped. Any thread.
std::wstring quotedArgument(const std::wstring& argument);

// The command line for `program` and `args`, each quoted as above.
std::wstring commandLineFor(const std::wstring& program, const std::vector<std::wstring>& args);

}  // namespace lorvane
