/*
 * Tests the Crypto helpers with known answers for SHA-384, PBKDF2-SHA256 and AES-256-CBC. It also
 * checks the lowercase hex form and the padded cipher lengths. Failed decryptions must come back
 * as std::nullopt with an error text rather than a crash.
 */
#include "platform/foundation/Crypto.h"

#include <gtest/gtest.h>

namespace {

Bytes hex(std::string_view h) {
  Bytes out;
  // Reads two hex digits at a time; a trailing odd digit is dropped by the i + 1 bound, and a
  // non-hex pair makes std::stoi throw.
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
  return out;
}

Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(Crypto, Sha384KnownAnswer) {
  EXPECT_EQ(Crypto::sha384("abc"), hex("cb00753f45a35e8bb5a03d699ac65007272c32ab0eded163"
                                       "1a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"));
  // An empty input still gives a full 48-byte digest.
  EXPECT_EQ(Crypto::sha384(Bytes{}).size(), 48u);
}

TEST(Crypto, HexIsLowercaseTwoDigitsAByte) {
  EXPECT_EQ(Crypto::hex(Bytes{0x00, 0x0f, 0xa5, 0xff}), "000fa5ff");
  EXPECT_EQ(Crypto::hex(Bytes{}), "");
  // Converting the digest to hex and back through the local parser gives the same bytes.
  EXPECT_EQ(hex(Crypto::hex(Crypto::sha384("abc"))), Crypto::sha384("abc"));
}

TEST(Crypto, Pbkdf2KnownAnswer) {
  EXPECT_EQ(Crypto::pbkdf2SHA256("passwd", bytes("salt"), 1, 64),
            hex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
  // Only the iteration count differs, with the default output length, so the derived keys must
  // differ.
  EXPECT_NE(Crypto::pbkdf2SHA256("passwd", bytes("salt"), 2), Crypto::pbkdf2SHA256("passwd", bytes("salt"), 1));
}

TEST(Crypto, AesCbcKnownAnswerAndPaddedLengths) {
  const Bytes key = hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes iv = hex("000102030405060708090a0b0c0d0e0f");
  const auto cipher = Crypto::aes256CBCEncrypt(hex("6bc1bee22e409f96e93d7e117393172a"), key, iv);
  ASSERT_TRUE(cipher);
  ASSERT_EQ(cipher->size(), 32u) << "a whole block of padding follows a full block";
  EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 16), hex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));

  for (const std::size_t n : {0u, 1u, 15u, 16u, 17u, 100u}) {
    const Bytes plain(n, 'x');
    const auto c = Crypto::aes256CBCEncrypt(plain, key, iv);
    ASSERT_TRUE(c);
    // Padding always adds 1 to 16 bytes: 0 gives 16, 15 gives 16, 16 gives 32, 17 gives 32, 100
    // gives 112.
    EXPECT_EQ(c->size(), 16 * (n / 16 + 1)) << n;
    EXPECT_EQ(Crypto::aes256CBCDecrypt(*c, key, iv), plain) << n;
  }
}

TEST(Crypto, FailuresAreReportedNotCrashed) {
  const Bytes digest = Crypto::sha384("red fox at sea");
  // The 48-byte digest is split into a 32-byte key and a 16-byte IV.
  const Bytes key(digest.begin(), digest.begin() + 32);
  const Bytes iv(digest.begin() + 32, digest.end());
  const Bytes cipher = Crypto::aes256CBCEncrypt(bytes("用户名"), key, iv).value();
  Bytes otherKey = key;
  otherKey[0] ^= 0x01;

  const struct {
    const char* name;
    Bytes input, key, iv;
  } cases[] = {
      {"wrong key", cipher, otherKey, iv},
      {"truncated", Bytes(cipher.begin(), cipher.end() - 1), key, iv},
      {"empty", {}, key, iv},
      {"short key", cipher, Bytes(31, 1), iv},
      {"short iv", cipher, key, Bytes(15, 1)},
  };
  // Each case alters exactly one input; decryption must return nullopt and fill error rather than
  // throw.
  for (const auto& c : cases) {
    NSError error;
    EXPECT_EQ(Crypto::aes256CBCDecrypt(c.input, c.key, c.iv, &error), std::nullopt) << c.name;
    EXPECT_FALSE(error.localizedDescription.empty()) << c.name;
  }
  NSError error;
  // A 16-byte key is too short for AES-256, so encryption is refused in the same way.
  EXPECT_EQ(Crypto::aes256CBCEncrypt(bytes("x"), Bytes(16, 0), iv, &error), std::nullopt);
  // The unaltered cipher still decrypts, so each failure above comes from its one changed input.
  EXPECT_EQ(Crypto::aes256CBCDecrypt(cipher, key, iv), bytes("用户名"));
}

}  // namespace
