/*
 * Decodes minisign keys and signatures from base64 text, hashes files with BLAKE2b-512 and checks
 * Ed25519 signatures through libsodium. Both parsers unwrap two layers: the outer base64 gives a
 * small text file, and base64 on its lines gives binary records of fixed size. A caller parses a
 * key and a signature, takes the package's digest from digestOfFile, which feeds Blake2b512 piece
 * by piece, and hands all three to verifyDigest.
 */
#include "shell/update/minisign.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "shell/update/update_messages.h"

namespace lorvane::update {
namespace {

// The header stores the hash state as 384 plain bytes; a larger libsodium state would be written
// past that array, so the build stops here instead.
static_assert(sizeof(crypto_generichash_state) <= 384);

bool sodiumReady() {
  // The static local runs sodium_init once, even when threads race to it. The call answers 1 if
  // the library was already initialised, so only a negative value is a failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::optional<std::vector<std::uint8_t>> base64(std::string_view text, const char* ignore) {
  // Four characters carry three bytes, and the extra 3 covers the rounding down: 56 characters
  // give room for 45 bytes, enough for a 42-byte key record.
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  size_t length = 0;
  const char* end = nullptr;
  // Decoding may succeed yet stop early at a character it does not know, so the end pointer must
  // also reach the end of the text.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), ignore, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

// The views point into the caller's text, which must outlive them. Blank lines inside the text are
// kept, so the parsers' fixed line numbers hold; a final newline adds no line.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> result;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    result.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return result;
}

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";
// The outer base64 may be wrapped; the inner lines are exact.
constexpr const char* kOuterIgnore = " \t\r\n";

std::optional<std::string> decodeOuter(std::string_view text) {
  const auto bytes = base64(text, kOuterIgnore);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::optional<PublicKey> parsePublicKey(std::string_view text) {
  if (!sodiumReady()) return std::nullopt;
  const auto file = decodeOuter(text);
  if (!file) return std::nullopt;
  const auto fileLines = lines(*file);
  if (fileLines.size() < 2 || fileLines[0].substr(0, kUntrusted.size()) != kUntrusted) {
    return std::nullopt;
  }
  const auto raw = base64(fileLines[1], nullptr);
  // 42 bytes are the 2 letters of the algorithm, 8 of key id and 32 of key. The size is tested
  // first, so the indexing and copies below stay inside the record.
  if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd') return std::nullopt;
  PublicKey key;
  std::memcpy(key.keyId.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, 32);
  return key;
}

Result<Signature> parseSignature(std::string_view text) {
  const auto malformed = Result<Signature>::failure(std::string(kSignatureMalformed));
  const auto file = decodeOuter(text);
  if (!file) return malformed;
  const auto fileLines = lines(*file);
  if (fileLines.size() < 4 || fileLines[0].substr(0, kUntrusted.size()) != kUntrusted ||
      fileLines[2].substr(0, kTrusted.size()) != kTrusted) {
    return malformed;
  }
  const auto raw = base64(fileLines[1], nullptr);
  // 2 letters, 8 bytes of key id and 64 of signature make 74.
  if (!raw || raw->size() != 74) return malformed;
  if ((*raw)[0] == 'E' && (*raw)[1] == 'd')
    return Result<Signature>::failure(std::string(kSignatureLegacy));
  if ((*raw)[0] != 'E' || (*raw)[1] != 'D') return malformed;
  const auto global = base64(fileLines[3], nullptr);
  if (!global || global->size() != 64) return malformed;
  Signature signature;
  std::memcpy(signature.keyId.data(), raw->data() + 2, 8);
  std::memcpy(signature.signature.data(), raw->data() + 10, 64);
  // Copied without its prefix, byte for byte, because verifyDigest feeds exactly these bytes to
  // the second signature check.
  signature.trustedComment = std::string(fileLines[2].substr(kTrusted.size()));
  std::memcpy(signature.globalSignature.data(), global->data(), 64);
  return Result<Signature>::success(std::move(signature));
}

Result<void> verifyDigest(const PublicKey& key, const Signature& signature, const Digest& digest) {
  if (!sodiumReady()) return Result<void>::failure(std::string(kPublicKeyInvalid));
  // The key id only picks the clearer message for a package signed by another key; the proof is
  // the signature check that follows.
  if (signature.keyId != key.keyId) return Result<void>::failure(std::string(kSignatureOtherKey));
  if (crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(),
                                  key.key.data()) != 0) {
    return Result<void>::failure(std::string(kSignatureMismatch));
  }
  // The trusted comment is signed together with the signature it follows.
  std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
  // The order matters: 64 signature bytes, then the comment, so a 20-byte comment makes an 84-byte
  // message.
  global.insert(global.end(), signature.trustedComment.begin(), signature.trustedComment.end());
  if (crypto_sign_verify_detached(signature.globalSignature.data(), global.data(), global.size(),
                                  key.key.data()) != 0) {
    return Result<void>::failure(std::string(kTrustedCommentMismatch));
  }
  return Result<void>::success();
}

Blake2b512::Blake2b512() {
  sodiumReady();
  crypto_generichash_init(reinterpret_cast<crypto_generichash_state*>(state_.data()), nullptr, 0,
                          crypto_generichash_BYTES_MAX);
}

void Blake2b512::update(const void* data, size_t size) {
  crypto_generichash_update(reinterpret_cast<crypto_generichash_state*>(state_.data()),
                            static_cast<const unsigned char*>(data), size);
}

Digest Blake2b512::finish() {
  Digest digest{};
  crypto_generichash_final(reinterpret_cast<crypto_generichash_state*>(state_.data()),
                           digest.data(), digest.size());
  return digest;
}

std::optional<Digest> digestOfFile(const std::string& path) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  Blake2b512 hash;
  std::vector<std::uint8_t> buffer(1 << 16);
  while (true) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      // A signal interrupted the read before any data came; the same read is tried again.
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    // Only the bytes this read delivered are hashed, since a read may fill less than the buffer.
    hash.update(buffer.data(), static_cast<size_t>(got));
  }
  ::close(fd);
  return hash.finish();
}

}  // namespace lorvane::update
