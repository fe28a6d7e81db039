/*
 * Generates throwaway Ed25519 key pairs and writes public keys and signatures as text that the
 * update code can parse. The binary parts are joined, encoded as base64 lines under their comment
 * lines, and the whole file is encoded once more, since the settings and the manifest carry it as
 * one string. A TestKey comes from make(), which initialises libsodium before using it.
 */
#pragma once

// Keys and signatures in minisign's file forms, made with libsodium, for the tests.
#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lorvane::update::testing {

inline std::string base64(const void* data, size_t size) {
  // The encoded length counts a terminating NUL, which is dropped below: 3 bytes give a length of
  // 5 and a string of 4 characters.
  std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), static_cast<const unsigned char*>(data), size,
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

inline std::string base64(std::string_view text) {
  return base64(text.data(), text.size());
}

struct TestKey {
  std::array<unsigned char, 8> keyId{};
  std::array<unsigned char, 32> publicKey{};
  std::array<unsigned char, 64> secretKey{};

  static TestKey make() {
    // sodium_init returns 1 when the library is already initialised, so make() can be called
    // repeatedly and only a negative result is a failure.
    if (sodium_init() < 0) std::abort();
    TestKey key;
    crypto_sign_keypair(key.publicKey.data(), key.secretKey.data());
    // The id is random and not derived from the key, so a test can copy it to another key.
    randombytes_buf(key.keyId.data(), key.keyId.size());
    return key;
  }

  // The base64 of the public-key file, as the update settings hold it.
  std::string publicKeySetting() const {
    // 2 + 8 + 32 = 42 bytes, which become a line of 56 base64 characters.
    std::string raw = "Ed";
    raw.append(reinterpret_cast<const char*>(keyId.data()), keyId.size());
    raw.append(reinterpret_cast<const char*>(publicKey.data()), publicKey.size());
    return base64("untrusted comment: minisign public key\n" + base64(raw) + "\n");
  }

  // The base64 of a signature file for `data`: "ED" signs its BLAKE2b-512 digest, "Ed" the
  // data itself.
  std::string sign(std::string_view data, std::string_view algorithm = "ED",
                   std::string_view trustedComment = "timestamp:1 file:package.deb") const {
    std::array<unsigned char, 64> signature{};
    // Any name other than "ED" takes the second branch and is written into the file unchanged,
    // which lets a test make a signature with an unknown algorithm.
    if (algorithm == "ED") {
      std::array<unsigned char, 64> digest{};
      // Without a key and with a 64-byte output, this is plain BLAKE2b-512.
      crypto_generichash(digest.data(), digest.size(),
                         reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr,
                         0);
      crypto_sign_detached(signature.data(), nullptr, digest.data(), digest.size(),
                           secretKey.data());
    } else {
      crypto_sign_detached(signature.data(), nullptr,
                           reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                           secretKey.data());
    }
    std::string raw(algorithm);
    raw.append(reinterpret_cast<const char*>(keyId.data()), keyId.size());
    raw.append(reinterpret_cast<const char*>(signature.data()), signature.size());
    // The second signature covers the first signature's 64 bytes followed by the comment's text,
    // without the "trusted comment: " prefix or the line end.
    std::string global(reinterpret_cast<const char*>(signature.data()), signature.size());
    global.append(trustedComment);
    std::array<unsigned char, 64> globalSignature{};
    crypto_sign_detached(globalSignature.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(global.data()), global.size(),
                         secretKey.data());
    return base64("untrusted comment: signature from minisign secret key\n" + base64(raw) +
                  "\ntrusted comment: " + std::string(trustedComment) + "\n" +
                  base64(globalSignature.data(), globalSignature.size()) + "\n");
  }
};

}  // namespace lorvane::update::testing
