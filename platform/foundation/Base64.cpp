/*
 * Base64 encoding and strict decoding on OpenSSL's block routines. decode checks the length and
 * the alphabet itself before calling OpenSSL, then strips the bytes that the padding produced.
 */
#include "platform/foundation/Base64.h"

#include <openssl/evp.h>

namespace Base64 {
namespace {

bool inAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::string encodeRaw(const unsigned char* data, std::size_t size) {
  if (size == 0) return {};
  // EVP_EncodeBlock writes a terminating NUL, hence the extra byte; 5 bytes need 4 * 2 = 8
  // characters plus 1, and the resize then drops the NUL.
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace

std::string encode(const Bytes& bytes) { return encodeRaw(bytes.data(), bytes.size()); }

std::string encode(std::string_view bytes) {
  return encodeRaw(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::optional<Bytes> decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!inAlphabet(text[i])) return std::nullopt;
  }
  if (text.empty()) return Bytes{};
  Bytes out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padded positions as zero bytes: "TWE=" decodes to n = 3, and removing 1
  // padding byte leaves 2.
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

}  // namespace Base64
