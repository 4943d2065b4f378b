#include "platform/net/JSONResponseSerializer.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
  const char* name;
  long status;
  const char* contentType;
  const char* body;
  long errorCode;  // 0: decodes
};

TEST(JSONResponseSerializerTest, JudgesStatusContentTypeAndBody) {
  const DecodeCase cases[] = {
      {"json", 200, "application/json", R"({"status":1})", 0},
      {"parameters and case", 200, "Application/JSON; charset=UTF-8", R"({"status":1})", 0},
      {"text/json", 201, "text/json", R"([1,2])", 0},
      {"text/javascript", 200, " text/javascript ;charset=utf-8", R"({"a":"中文"})", 0},
      {"html not accepted by default", 200, "text/html", R"({"status":1})", NSURLErrorCannotDecodeContentData},
      {"no content type", 200, "", R"({"status":1})", NSURLErrorCannotDecodeContentData},
      {"plain text", 200, "text/plain", R"({"status":1})", NSURLErrorCannotDecodeContentData},
      {"bad status beats good content", 500, "application/json", R"({"status":1})", NSURLErrorBadServerResponse},
      {"redirect status", 302, "application/json", R"({})", NSURLErrorBadServerResponse},
      {"truncated", 200, "application/json", R"({"status":1,"data":[)", NSURLErrorCannotDecodeContentData},
      {"html page", 200, "application/json", "<html>Fatal error</html>", NSURLErrorCannotDecodeContentData},
      {"empty", 200, "application/json", "", NSURLErrorCannotDecodeContentData},
  };
  const JSONResponseSerializer serializer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NSError error;
    const auto value = serializer.responseObjectForResponse(c.status, c.contentType, c.body, &error);
    if (c.errorCode == 0) {
      ASSERT_TRUE(value);
      EXPECT_EQ(*value, Value::parse(c.body));
    } else {
      EXPECT_FALSE(value);
      EXPECT_EQ(error.domain, NSURLErrorDomain);
      EXPECT_EQ(error.code, c.errorCode);
    }
  }
}

TEST(JSONResponseSerializerTest, AddedContentTypeIsDecoded) {
  JSONResponseSerializer serializer;
  serializer.acceptableContentTypes.insert("text/html");
  const auto value = serializer.responseObjectForResponse(200, "text/html; charset=utf-8", R"({"status":"1"})", nullptr);
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["status"], "1");
}

}  // namespace
