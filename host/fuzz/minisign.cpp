// A public key and a signature file in minisign's text form; a parsed pair is also verified
// against a digest of the input, which must answer without failing.
#include "shell/update/minisign.h"

#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = sodium_init() >= 0;
  if (!ready) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The first line stands for the key, the rest for the signature file.
  const size_t cut = text.find('\n');
  const std::string_view keyText = text.substr(0, cut);
  const std::string_view signatureText = cut == std::string_view::npos ? "" : text.substr(cut + 1);
  const auto key = lorvane::update::parsePublicKey(keyText);
  const auto signature = lorvane::update::parseSignature(signatureText);
  if (key && signature.ok()) {
    lorvane::update::Digest digest{};
    crypto_generichash(digest.data(), digest.size(), data, size, nullptr, 0);
    (void)lorvane::update::verifyDigest(*key, signature.value(), digest);
  }
  return 0;
}
