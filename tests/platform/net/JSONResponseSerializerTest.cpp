/*
 * Tests that JSONResponseSerializer decodes a body only when the status is a 2xx and the content
 * type, once its parameters, letter case and surrounding spaces are dropped, is in its accepted
 * set. In every other case responseObjectForResponse returns an empty result and fills an NSError
 * in NSURLErrorDomain. The status is judged first: a 500 with a JSON content type still fails as
 * NSURLErrorBadServerResponse, not as a decode error. On a failing status the error keeps the
 * status code, and keeps the parsed body when that body would have decoded. acceptableContentTypes
 * is public, and adding a type to it makes that type decodable.
 */
#include "platform/net/JSONResponseSerializer.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
  // Passed to SCOPED_TRACE, so a failing expectation names its case.
  const char* name;
  long status;
  const char* contentType;
  const char* body;
  long errorCode;  // 0: decodes
};

TEST(JSONResponseSerializerTest, JudgesStatusContentTypeAndBody) {
  // An absent content type and text/html fail as decode errors rather than bad responses, because
  // their status is 200.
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
    // The error is only read on failure; on success only the returned value is checked.
    const auto value = serializer.responseObjectForResponse(c.status, c.contentType, c.body, &error);
    if (c.errorCode == 0) {
      ASSERT_TRUE(value);
      // The result must equal a separate Value::parse of the same body, so the serializer returns
      // the body as parsed, with nothing wrapped around it.
      EXPECT_EQ(*value, Value::parse(c.body));
    } else {
      EXPECT_FALSE(value);
      EXPECT_EQ(error.domain, NSURLErrorDomain);
      EXPECT_EQ(error.code, c.errorCode);
    }
  }
}

// A failing status fails whatever the body; the error keeps the status,
// and the body when it reads as an accepted reply would.
TEST(JSONResponseSerializerTest, AFailingStatusKeepsWhatTheServerSaid) {
  const struct {
    const char* name;
    long status;
    const char* contentType;
    const char* body;
    const char* kept;  // nullptr: none
  } cases[] = {
      {"413 with JSON", 413, "application/json", R"({"status":0,"error_info":"太大"})",
       R"({"status":0,"error_info":"太大"})"},
      {"500 with JSON", 500, "text/json; charset=utf-8", R"([1])", "[1]"},
      {"HTML page", 502, "application/json", "<html>Bad Gateway</html>", nullptr},
      {"content type not accepted", 413, "text/plain", R"({"status":0})", nullptr},
      {"no body", 404, "application/json", "", nullptr},
  };
  const JSONResponseSerializer serializer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NSError error;
    // Every case fails with BadServerResponse, even an HTML body or an unaccepted content type,
    // because the status is checked before decoding.
    EXPECT_FALSE(serializer.responseObjectForResponse(c.status, c.contentType, c.body, &error));
    EXPECT_EQ(error.code, NSURLErrorBadServerResponse);
    EXPECT_EQ(error.failingStatusCode, c.status);
    if (c.kept == nullptr) {
      // The body is kept only when its content type is accepted and it parses: the 413 with a JSON
      // body but text/plain keeps nothing.
      EXPECT_EQ(error.failingResponseObject, nullptr);
    } else {
      ASSERT_NE(error.failingResponseObject, nullptr);
      EXPECT_EQ(*error.failingResponseObject, Value::parse(c.kept));
    }
  }
  NSError decodeError;
  EXPECT_FALSE(serializer.responseObjectForResponse(200, "application/json", "{", &decodeError));
  // A malformed body at 200 fails as a decode error and leaves failingStatusCode at 0.
  EXPECT_EQ(decodeError.failingStatusCode, 0) << "a 2xx is no failing status";
}

TEST(JSONResponseSerializerTest, AddedContentTypeIsDecoded) {
  JSONResponseSerializer serializer;
  // Once "text/html" is inserted, the header "text/html; charset=utf-8" matches after its
  // parameter is dropped.
  serializer.acceptableContentTypes.insert("text/html");
  // A null error pointer is passed because this call is expected to succeed.
  const auto value = serializer.responseObjectForResponse(200, "text/html; charset=utf-8", R"({"status":"1"})", nullptr);
  ASSERT_TRUE(value);
  // The "1" stays a string, so JSON value types come through unchanged.
  EXPECT_EQ((*value)["status"], "1");
}

}  // namespace
