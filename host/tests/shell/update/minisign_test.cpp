/*
 * Checks signature verification, public key parsing and file digests with keys generated for each
 * test. A signature passes through parsing, hashing of the data and verification against the key,
 * and the first step that fails supplies the message compared. Damaged inputs are made by decoding
 * a good signature file, changing its text and encoding it again, so that the outer base64 stays
 * valid and the fault lies inside.
 */
#include "shell/update/minisign.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "shell/update/signing.h"
#include "shell/update/update_messages.h"
#include "shell/update/update_settings.h"

namespace lorvane::update {
namespace {

using testing::base64;
using testing::TestKey;

// Decoded bytes never outnumber the base64 characters, so a buffer of the text's size is enough;
// it is then cut to the length reported.
std::string unbase64(const std::string& text) {
  std::string out(text.size(), '\0');
  size_t length = 0;
  sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                    text.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
  out.resize(length);
  return out;
}

// The signature file with one piece of its text replaced, encoded again.
std::string edited(const std::string& signature, const std::string& from, const std::string& to) {
  std::string file = unbase64(signature);
  // Only the first occurrence is replaced. The check below records a piece that is absent, so that
  // a case cannot go on with an unedited signature.
  const size_t at = file.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  file.replace(at, from.size(), to);
  return base64(file);
}

// The result of checking `signature` over `data` with `key`: empty when it verifies.
std::string verdict(const PublicKey& key, const std::string& signature, const std::string& data) {
  // A signature that does not parse is answered before anything is hashed, so malformed cases do
  // not depend on the data.
  auto parsed = parseSignature(signature);
  if (!parsed.ok()) return parsed.error();
  Blake2b512 hash;
  hash.update(data.data(), data.size());
  const Result<void> verified = verifyDigest(key, parsed.value(), hash.finish());
  return verified.ok() ? "" : verified.error();
}

TEST(Minisign, AcceptsOnlyTheSignatureOfTheSignedFileByTheKey) {
  const TestKey signer = TestKey::make();
  const TestKey stranger = TestKey::make();
  TestKey impostor = TestKey::make();
  // With the id equal, the check for another key cannot catch this one and the signature itself
  // has to fail. The stranger's own id gives kSignatureOtherKey instead.
  impostor.keyId = signer.keyId;  // claims the signer's key id with a key of its own
  const std::string data = "the package\n" + std::string(100000, 'x');
  const std::string good = signer.sign(data);
  const auto key = parsePublicKey(signer.publicKeySetting());
  // Stops the test here if the key did not parse, since the loop below dereferences it.
  ASSERT_TRUE(key);

  struct Case {
    const char* name;
    std::string signature;
    std::string data;
    std::string_view expected;
  };
  // The changed timestamp leaves the data and its signature intact, so it must fail on the trusted
  // comment alone, with its own message. In the short line, "RUQ=" is valid base64 but decodes to
  // just the two letters "ED", with no key id or signature after them.
  const Case cases[] = {
      {"good", good, data, ""},
      {"tampered", good, data + "!", kSignatureMismatch},
      {"truncated", good, data.substr(0, data.size() - 1), kSignatureMismatch},
      {"another key", stranger.sign(data), data, kSignatureOtherKey},
      {"another key under the signer's id", impostor.sign(data), data, kSignatureMismatch},
      {"trusted comment changed", edited(good, "timestamp:1", "timestamp:2"), data,
       kTrustedCommentMismatch},
      {"legacy form", signer.sign(data, "Ed"), data, kSignatureLegacy},
      {"unknown algorithm", signer.sign(data, "EX"), data, kSignatureMalformed},
      {"not base64", "not base64 at all!", data, kSignatureMalformed},
      {"empty", "", data, kSignatureMalformed},
      {"no trusted comment", edited(good, "trusted comment: ", "comment: "), data,
       kSignatureMalformed},
      {"short signature line",
       edited(good, "untrusted comment: signature from minisign secret key\n",
              "untrusted comment: x\nRUQ=\n"),
       data, kSignatureMalformed},
      {"public key instead of a signature", signer.publicKeySetting(), data, kSignatureMalformed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(verdict(*key, c.signature, c.data), c.expected) << c.name;
  }
}

TEST(Minisign, ReadsPublicKeysInTheSettingsForm) {
  const TestKey signer = TestKey::make();
  const auto key = parsePublicKey(signer.publicKeySetting());
  ASSERT_TRUE(key);
  EXPECT_TRUE(std::equal(key->key.begin(), key->key.end(), signer.publicKey.begin()));
  // The built-in key has the same form: the base64 of a key file, 152 characters.
  const UpdateSettings builtIn = updateSettings();
  EXPECT_EQ(builtIn.publicKey.size(), 152u);
  EXPECT_TRUE(parsePublicKey(builtIn.publicKey));

  // A key line decodes to 42 bytes: the letters "Ed", 8 bytes of key id and 32 of key. The last
  // three texts each break one rule: the first line is not an untrusted comment, the letters are
  // "ED", or the key is 31 bytes long.
  const std::string refused[] = {
      "",
      "garbage",
      base64("untrusted comment: x\n"),
      base64("no comment line\n" + base64("Ed12345678" + std::string(32, 'k')) + "\n"),
      base64("untrusted comment: x\n" + base64("ED12345678" + std::string(32, 'k')) + "\n"),
      base64("untrusted comment: x\n" + base64("Ed12345678" + std::string(31, 'k')) + "\n"),
  };
  for (const std::string& text : refused) EXPECT_FALSE(parsePublicKey(text)) << text;
}

TEST(Minisign, DigestsAFileAsTheWholeOfItsBytes) {
  const auto path =
      std::filesystem::temp_directory_path() / ("lorvane-digest-" + std::to_string(::getpid()));
  const std::string data(300000, 'q');
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is digested.
  std::ofstream(path, std::ios::binary) << data;
  Blake2b512 whole;
  whole.update(data.data(), data.size());
  // The expected digest comes from a single update over all the bytes, so the way the file is read
  // in pieces must not show in the result.
  EXPECT_EQ(digestOfFile(path.string()), whole.finish());
  std::filesystem::remove(path);
  // A file that cannot be opened gives no digest, which keeps it distinct from an empty file.
  EXPECT_FALSE(digestOfFile(path.string()));
}

}  // namespace
}  // namespace lorvane::update
