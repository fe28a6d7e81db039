/*
 * Tries the strict reading first and the forgiving ones after it: whole-input UTF-8 validation,
 * then the byte-order marks, then GBK, which takes whatever is left. The decoders replace
 * malformed input instead of failing, and labelled() turns that into the label's suffix.
 */
#include "core/text/file_text.h"

#include <string_view>
#include <utility>

#include "core/text/gb18030_decoder.h"
#include "core/text/utf16_decoder.h"
#include "core/text/utf8.h"

namespace lorvane {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

FileText labelled(const char* encoding, DecodedText decoded) {
  std::string label = encoding;
  if (decoded.hadReplacements) label += " (partial)";
  return {std::move(label), std::move(decoded.text)};
}

}  // namespace

FileText decodeFileText(std::string bytes) {
  // The one validation pass: most documents end here, their bytes handed on untouched.
  if (isValidUtf8(bytes)) return {"utf-8", std::move(bytes)};

  const std::string_view view = bytes;
  // Reached only when validation failed, and the mark itself is valid, so the fault lies after it
  // and the label here always ends in " (partial)".
  if (view.starts_with(kUtf8Mark)) {
    return labelled("utf-8 (bom)", decodeUtf8(view.substr(kUtf8Mark.size())));
  }
  // FF and FE never occur in valid UTF-8, so the validation above cannot claim marked UTF-16.
  if (view.starts_with(kUtf16LeMark)) {
    return labelled("utf-16le",
                    decodeUtf16(view.substr(kUtf16LeMark.size()), ByteOrder::kLittleEndian));
  }
  if (view.starts_with(kUtf16BeMark)) {
    return labelled("utf-16be",
                    decodeUtf16(view.substr(kUtf16BeMark.size()), ByteOrder::kBigEndian));
  }
  return labelled("gbk", decodeGb18030(view));
}

}  // namespace lorvane
