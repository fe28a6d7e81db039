// Decodes bytes with the host's own decoders, for comparison with a browser's TextDecoder.
//
//   lorvane_decode_tool ENCODING FILE            decode the whole file, print UTF-8
//   lorvane_decode_tool ENCODING FILE --records  the file is records of a 4-byte little-endian
//                                                length and that many bytes; each is decoded on
//                                                its own and printed as a record the same way
//
// ENCODING: gbk, utf-8, utf-16le or utf-16be.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/platform/whole_file.h"
#include "core/text/gb18030_decoder.h"
#include "core/text/utf16_decoder.h"
#include "core/text/utf8.h"

namespace {

using lorvane::ByteOrder;

bool decodeAs(std::string_view encoding, std::string_view bytes, std::string& text) {
  if (encoding == "gbk") {
    text = lorvane::decodeGb18030(bytes).text;
  } else if (encoding == "utf-8") {
    text = lorvane::decodeUtf8(bytes).text;
  } else if (encoding == "utf-16le") {
    text = lorvane::decodeUtf16(bytes, ByteOrder::kLittleEndian).text;
  } else if (encoding == "utf-16be") {
    text = lorvane::decodeUtf16(bytes, ByteOrder::kBigEndian).text;
  } else {
    return false;
  }
  return true;
}

void putLength(std::string& out, size_t length) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<char>((length >> shift) & 0xFF));
  }
}

int usage() {
  std::fputs("usage: lorvane_decode_tool gbk|utf-8|utf-16le|utf-16be FILE [--records]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) return usage();
  const std::string_view encoding = argv[1];
  const bool records = argc == 4 && std::strcmp(argv[3], "--records") == 0;
  if (argc == 4 && !records) return usage();

  const lorvane::WholeFile file = lorvane::readWholeFile(argv[2]);
  if (file.status != lorvane::WholeFile::Status::kRead) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  std::string out;
  std::string text;
  if (!records) {
    if (!decodeAs(encoding, file.bytes, text)) return usage();
    out = std::move(text);
  } else {
    const std::string_view input = file.bytes;
    size_t at = 0;
    while (at < input.size()) {
      if (input.size() - at < 4) {
        std::fputs("truncated record length\n", stderr);
        return 1;
      }
      uint32_t length = 0;
      for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<unsigned char>(input[at + i]);
      at += 4;
      if (input.size() - at < length) {
        std::fputs("truncated record\n", stderr);
        return 1;
      }
      if (!decodeAs(encoding, input.substr(at, length), text)) return usage();
      at += length;
      putLength(out, text.size());
      out += text;
    }
  }
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}
