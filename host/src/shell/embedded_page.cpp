/*
 * Finds a page file by scanning the built-in table for an exact path match, and unpacks its Brotli
 * data into a string sized beforehand from the table's recorded length.
 */
#include "shell/embedded_page.h"

#include <brotli/decode.h>

namespace lorvane {

const EmbeddedFile* findEmbeddedFile(std::string_view urlPath) {
  if (urlPath.empty() || urlPath == "/") urlPath = "/index.html";
  for (size_t i = 0; i < kEmbeddedFileCount; ++i) {
    if (kEmbeddedFiles[i].urlPath == urlPath) return &kEmbeddedFiles[i];
  }
  return nullptr;
}

std::optional<std::string> decompressEmbeddedFile(const EmbeddedFile& file) {
  std::string bytes(file.originalSize, '\0');
  size_t size = bytes.size();
  const BrotliDecoderResult result = BrotliDecoderDecompress(
      file.compressedSize, file.compressed, &size, reinterpret_cast<uint8_t*>(bytes.data()));
  // Decoding can succeed with fewer bytes than recorded, so the size is compared too.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != file.originalSize) return std::nullopt;
  return bytes;
}

}  // namespace lorvane
