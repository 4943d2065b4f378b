#pragma once
// Digest and cipher helpers on OpenSSL for the encrypted preferences: SHA-384
// and AES-256 in CBC mode with PKCS#7 padding. Generic: keys come from callers.

#include <optional>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace Crypto {
constexpr std::size_t kAES256KeySize = 32;
constexpr std::size_t kAESBlockSize = 16;

// 48 bytes.
Bytes sha384(std::string_view data);
Bytes sha384(const Bytes& data);

// `key` must hold 32 bytes and `iv` 16; otherwise nothing, with an error.
std::optional<Bytes> aes256CBCEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv, NSError* error = nullptr);
// Nothing, with an error, for a wrong key or IV size, a length that is not a
// whole number of blocks, or bad padding (a wrong key mostly shows as this).
std::optional<Bytes> aes256CBCDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv, NSError* error = nullptr);
}  // namespace Crypto
