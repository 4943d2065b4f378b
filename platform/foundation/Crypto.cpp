/*
 * SHA-384 digests, hex output, PBKDF2-HMAC-SHA-256 and AES-256-CBC through OpenSSL's EVP
 * interface. Encryption and decryption share run, which checks key, IV and length first and then
 * drives one cipher context through init, update and final. Each failure returns nothing with a
 * Crypto error whose code, 1 to 6, tells the failing step.
 */
#include "platform/foundation/Crypto.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace Crypto {
namespace {

// Lets unique_ptr free the cipher context on every return path of run.
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

std::optional<Bytes> failed(NSError* error, long code, const char* message) {
  if (error != nullptr) *error = NSError{"Crypto", code, message};
  return std::nullopt;
}

std::optional<Bytes> run(bool encrypt, const Bytes& input, const Bytes& key, const Bytes& iv, NSError* error) {
  if (key.size() != kAES256KeySize) return failed(error, 1, "AES-256 needs a 32-byte key");
  if (iv.size() != kAESBlockSize) return failed(error, 2, "CBC needs a 16-byte initialisation vector");
  // Cipher text is always whole blocks and never empty, since PKCS#7 adds at least one byte.
  if (!encrypt && (input.empty() || input.size() % kAESBlockSize != 0)) {
    return failed(error, 3, "cipher text is not a whole number of blocks");
  }
  const CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    return failed(error, 4, "cipher set-up failed");
  }
  // Encryption can add a whole block of padding: 32 plain bytes become 48, and 20 become 32.
  Bytes out(input.size() + kAESBlockSize);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    return failed(error, 5, "cipher failed");
  }
  int last = 0;
  // On decryption the final step checks the PKCS#7 padding, so a wrong key usually fails here
  // rather than giving garbage.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
    return failed(error, 6, encrypt ? "cipher failed" : "bad padding: wrong key or damaged data");
  }
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace

Bytes sha384(std::string_view data) {
  Bytes out(SHA384_DIGEST_LENGTH);
  unsigned int size = 0;
  // EVP_Digest reports the digest length in `size`, 48 for SHA-384; the resize keeps exactly that
  // many bytes.
  EVP_Digest(data.data(), data.size(), out.data(), &size, EVP_sha384(), nullptr);
  out.resize(size);
  return out;
}

Bytes sha384(const Bytes& data) {
  return sha384(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::string hex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const auto byte : bytes) {
    // The high nibble comes first: 0xAB gives "a" and then "b".
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0xF]);
  }
  return out;
}

Bytes pbkdf2SHA256(std::string_view password, const Bytes& salt, int iterations, std::size_t length) {
  Bytes out(length);
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                    iterations, EVP_sha256(), static_cast<int>(out.size()), out.data());
  return out;
}

std::optional<Bytes> aes256CBCEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv, NSError* error) {
  return run(true, plain, key, iv, error);
}

std::optional<Bytes> aes256CBCDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv, NSError* error) {
  return run(false, cipher, key, iv, error);
}

}  // namespace Crypto
