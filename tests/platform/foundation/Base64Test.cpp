/*
 * Checks Base64 encoding and decoding against fixed vectors, on a long input, and on malformed
 * text that must decode to std::nullopt.
 */
#include "platform/foundation/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, StandardVectorsBothWays) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {"\xfb\xff\xbf", "+/+/"},
  };
  // Each pair is checked both ways; the empty pair shows that empty input encodes and decodes to
  // empty.
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(Base64::encode(plain), coded);
    EXPECT_EQ(Base64::decode(coded), Bytes(plain.begin(), plain.end())) << coded;
  }
}

TEST(Base64, LongInputHasNoLineBreaks) {
  const Bytes big(3000, 0xab);
  const std::string coded = Base64::encode(big);
  // 3000 bytes are 1000 groups of three, so exactly 4000 characters with no padding and no line
  // breaks.
  EXPECT_EQ(coded.size(), 4000u);
  EXPECT_EQ(coded.find('\n'), std::string::npos);
  EXPECT_EQ(Base64::decode(coded), big);
}

TEST(Base64, MalformedTextDecodesToNothing) {
  // Wrong padding, whitespace, characters outside the alphabet and data after the padding all
  // count as malformed.
  const char* cases[] = {"Zg=", "Zm9v YmFy", "Zm9v\n", "Zm=v", "Z===", "====", "Zg==Zg==", "Zm9v_-", "%2B%3D"};
  for (const char* text : cases) EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
}

}  // namespace
