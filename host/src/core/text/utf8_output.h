#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/platform/large_pages.h"

namespace lorvane {

// The text a decoder writes into, used through a cursor that the decoder keeps in a local
// variable: character stores through a member pointer would make the compiler reload it after
// every byte. Each step of a decoder's loop writes at most kStepRoom bytes (two characters); the
// loop checks `cursor > limit()` once per step and calls grow() when it is past.
//
// The expected size is reserved at once but the text is lengthened a window at a time, so that
// only memory about to be written is touched: with a generous estimate, touching all of it up
// front (as one resize would, filling it with zeros) costs more than the decoding.
// Used by one thread at a time.
class Utf8Output {
 public:
  static constexpr size_t kStepRoom = 8;

  // Empties `text` and reserves `expected` bytes of output.
  Utf8Output(std::string& text, size_t expected) : text_(text) {
    text_.clear();
    text_.reserve(expected + kStepRoom);
    adviseLargePages(text_.data(), text_.capacity());
    text_.resize(std::min(text_.capacity(), kWindow));
  }
  Utf8Output(const Utf8Output&) = delete;
  Utf8Output& operator=(const Utf8Output&) = delete;

  char* start() { return text_.data(); }
  // The last position at which one more step still fits.
  char* limit() { return text_.data() + text_.size() - kStepRoom; }

  // Makes room for `count` bytes and one more step at `cursor`; answers the cursor, which moves
  // when the text does.
  char* grow(char* cursor, size_t count = 0) {
    const size_t used = static_cast<size_t>(cursor - text_.data());
    const size_t needed = used + count + kStepRoom;
    if (text_.size() < needed) {
      const size_t next = std::min(text_.capacity(), text_.size() + kWindow);
      text_.resize(std::max(needed, next));
    }
    return text_.data() + used;
  }

  // Cuts the text to what was written.
  void finish(char* cursor) { text_.resize(static_cast<size_t>(cursor - text_.data())); }

 private:
  static constexpr size_t kWindow = 1 << 20;

  std::string& text_;
};

// Writes one scalar value (not a surrogate) as UTF-8 and answers the position after it.
inline char* putUtf8(char* out, char32_t cp) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return out + 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return out + 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return out + 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return out + 4;
}

inline char* putReplacement(char* out) {
  out[0] = '\xEF';
  out[1] = '\xBF';
  out[2] = '\xBD';
  return out + 3;
}

}  // namespace lorvane
