#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace lorvane {

// Writes decoded code points as UTF-8 into a string through a small buffer of its own, so that
// a decoder appends whole blocks rather than a few bytes at a time. Call finish() before using
// the string. Used by one thread at a time.
class Utf8Writer {
 public:
  explicit Utf8Writer(std::string& out) : out_(out) {}
  Utf8Writer(const Utf8Writer&) = delete;
  Utf8Writer& operator=(const Utf8Writer&) = delete;

  void ascii(unsigned char byte) {
    makeRoom();
    buffer_[used_++] = static_cast<char>(byte);
  }

  // Any scalar value, U+0000 to U+10FFFF without surrogates.
  void codePoint(char32_t cp) {
    makeRoom();
    char* p = buffer_ + used_;
    if (cp < 0x80) {
      p[0] = static_cast<char>(cp);
      used_ += 1;
    } else if (cp < 0x800) {
      p[0] = static_cast<char>(0xC0 | (cp >> 6));
      p[1] = static_cast<char>(0x80 | (cp & 0x3F));
      used_ += 2;
    } else if (cp < 0x10000) {
      p[0] = static_cast<char>(0xE0 | (cp >> 12));
      p[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      p[2] = static_cast<char>(0x80 | (cp & 0x3F));
      used_ += 3;
    } else {
      p[0] = static_cast<char>(0xF0 | (cp >> 18));
      p[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      p[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      p[3] = static_cast<char>(0x80 | (cp & 0x3F));
      used_ += 4;
    }
  }

  void replacement() { codePoint(0xFFFD); }

  // Bytes that are already well-formed UTF-8.
  void utf8(const char* bytes, size_t count) {
    if (count <= kCapacity - used_) {
      std::memcpy(buffer_ + used_, bytes, count);
      used_ += count;
      return;
    }
    flush();
    out_.append(bytes, count);
  }

  void finish() { flush(); }

 private:
  static constexpr size_t kCapacity = 16384;
  static constexpr size_t kLongestSequence = 4;

  void makeRoom() {
    if (used_ > kCapacity - kLongestSequence) flush();
  }
  void flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }

  std::string& out_;
  size_t used_ = 0;
  char buffer_[kCapacity];
};

}  // namespace lorvane
