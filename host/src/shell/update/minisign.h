#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace lorvane::update {

// minisign keys and signatures, checked with libsodium. Only the prehashed form ("ED": the
// Ed25519 signature covers the BLAKE2b-512 digest of the file) is accepted; the legacy form
// ("Ed", signing the whole file) is refused, so every package is read exactly once, by the
// digest, and a signer that still makes legacy signatures is noticed. Pure functions, any
// thread.

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
  KeyId keyId{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  KeyId keyId{};
  std::array<std::uint8_t, 64> signature{};
  std::string trustedComment;
  std::array<std::uint8_t, 64> globalSignature{};
};

// The digest the prehashed signature covers.
using Digest = std::array<std::uint8_t, 64>;

// `text` is the base64 of a minisign public-key file (the form the update settings hold).
std::optional<PublicKey> parsePublicKey(std::string_view text);

// `text` is the base64 of a minisign signature file (the form the manifest carries). Answers
// the signature or the message that says why it is not one.
Result<Signature> parseSignature(std::string_view text);

// Nothing when `signature` by `key` covers `digest` and its trusted comment, else the message.
Result<void> verifyDigest(const PublicKey& key, const Signature& signature, const Digest& digest);

// BLAKE2b-512 over data fed in pieces.
class Blake2b512 {
 public:
  Blake2b512();
  void update(const void* data, size_t size);
  Digest finish();

 private:
  alignas(64) std::array<std::uint8_t, 384> state_{};
};

// The digest of a whole file, read in pieces; nothing when it cannot be read.
std::optional<Digest> digestOfFile(const std::string& path);

}  // namespace lorvane::update
