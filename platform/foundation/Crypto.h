#pragma once
// Digest and cipher helpers on OpenSSL for the encrypted preferences: SHA-384
// and AES-256 in CBC mode with PKCS#7 padding; and PBKDF2 for keeping a
// password as a slow salted hash. Generic: keys come from callers.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace Crypto {
constexpr std::size_t kAES256KeySize = 32;
constexpr std::size_t kAESBlockSize = 16;

// 48 bytes.
Bytes sha384(std::string_view data);
Bytes sha384(const Bytes& data);

// The bytes in lowercase hexadecimal, two digits a byte.
std::string hex(const Bytes& bytes);

// PBKDF2 with HMAC-SHA-256: `length` bytes derived from the password and salt
// in `iterations` rounds.
Bytes pbkdf2SHA256(std::string_view password, const Bytes& salt, int iterations, std::size_t length = 32);

// `key` must hold 32 bytes and `iv` 16; otherwise nothing, with an error.
std::optional<Bytes> aes256CBCEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv, NSError* error = nullptr);
// Nothing, with an error, for a wrong key or IV size, a length that is not a
// whole number of blocks, or bad padding (a wrong key mostly shows as this).
std::optional<Bytes> aes256CBCDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv, NSError* error = nullptr);
}  // namespace Crypto
