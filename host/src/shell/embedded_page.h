#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lorvane {

// One file of the built page, Brotli-compressed at build time.
struct EmbeddedFile {
  std::string_view urlPath;  // "/index.html", "/assets/index.js", ...
  const unsigned char* compressed;
  size_t compressedSize;
  size_t originalSize;
};

extern const EmbeddedFile kEmbeddedFiles[];
extern const size_t kEmbeddedFileCount;

// The content security policy of the page's own meta tag in index.html, taken from the built
// page with it, so the policy is written only in the page.
extern const char kPageContentSecurityPolicy[];

// The embedded file for a request path ("/" is the entry document), or nothing.
const EmbeddedFile* findEmbeddedFile(std::string_view urlPath);

// The file's original bytes; nothing if the table is corrupt. Safe from any thread.
std::optional<std::string> decompressEmbeddedFile(const EmbeddedFile& file);

}  // namespace lorvane
