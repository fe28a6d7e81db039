#pragma once

#include <string>

namespace lorvane {

// A document's bytes as text, with the label of the encoding they were read in.
struct FileText {
  std::string encoding;
  std::string content;
};

// Decides how a file's bytes are read and decodes them; never fails. Valid UTF-8 stays as it is
// ("utf-8", a byte-order mark included). Otherwise a byte-order mark picks UTF-8 ("utf-8 (bom)"),
// UTF-16LE ("utf-16le") or UTF-16BE ("utf-16be") for the bytes after it, and anything else is
// read as GBK ("gbk"). A label ends in " (partial)" when a malformed sequence was replaced.
// Safe from any thread.
FileText decodeFileText(std::string bytes);

}  // namespace lorvane
