/*
 * Checks percent escaping of form text, where every byte but letters, digits and - . _ ~ becomes
 * %XX, and the joining of parameters into key=value pairs in their given order.
 */
#include "platform/net/FormEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(FormEncodingTest, EscapesAllButUnreservedCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"photos[0][file_code]", "photos%5B0%5D%5Bfile_code%5D"},
      {"ab+/cd==", "ab%2B%2Fcd%3D%3D"},
      {"a&b=c%d e", "a%26b%3Dc%25d%20e"},
      {"中文", "%E4%B8%AD%E6%96%87"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"#@!*'();:,?", "%23%40%21%2A%27%28%29%3B%3A%2C%3F"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(FormEncoding::percentEscape(text), escaped) << text;
}

TEST(FormEncodingTest, BodyKeepsOrderAndWritesValuesAsDescriptions) {
  const Value parameters = {{"page", 1}, {"limit", 10}, {"flag", true}, {"ratio", 0.5}, {"keyWords", "街 拍"}};
  // true is written as 1 and 0.5 as 0.5, and a space becomes %20, never +.
  EXPECT_EQ(FormEncoding::queryString(parameters), "page=1&limit=10&flag=1&ratio=0.5&keyWords=%E8%A1%97%20%E6%8B%8D");
  EXPECT_EQ(FormEncoding::queryString(Value::object()), "");
  EXPECT_EQ(FormEncoding::queryString(nullptr), "");
}

}  // namespace
