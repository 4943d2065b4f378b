// The WeChat and Weibo clients: what they record, in order, and how they
// answer as set (installed or not, callback URLs handled or not).

#include "ServiceTestSupport.h"

namespace {

// No members of its own. The tests compare whole lists of recorded calls, so they need ServiceTest
// to start each test with an empty call record and default client settings.
class SocialClientsTest : public ServiceTest {};

// Builds a web page share with a 90 by 90 thumbnail. Only the scene differs between calls, so two
// sends can be told apart by their recorded "scene" argument.
std::shared_ptr<SendMessageToWXReq> webpageRequest(int scene) {
  auto page = WXWebpageObject::object();
  page->webpageUrl = "https://www.zavo.example/share/9";
  auto message = WXMediaMessage::message();
  message->title = "这焦点、这曝光、这构图→_→ ";
  message->description = "海边";
  message->mediaTagName = "WECHAT_TAG_JUMP_SHOWRANK";
  // RGB8 takes three bytes per pixel: 90 * 90 * 3 = 24300 bytes, all one value. The test checks
  // thumbSize [90, 90] and a positive thumbBytes, not the exact count.
  message->setThumbImage(UIImage::imageWithPixels(90, 90, CGPixelFormat::RGB8, Bytes(90 * 90 * 3, 0x7f)));
  message->mediaObject = page;
  auto req = SendMessageToWXReq::init();
  req->bText = false;
  req->message = message;
  req->scene = scene;
  return req;
}

// Keeps the errCode of every response handed to the delegate, in arrival order. A test can then
// check both how many callbacks fired and what code each carried.
struct WXListener : WXApiDelegate {
  std::vector<int> responses;
  void onResp(BaseResp& resp) override { responses.push_back(resp.errCode); }
};

// Registers the app, then sends to the session scene and then to the timeline scene, and checks
// that the record keeps call order and each call's arguments.
TEST_F(SocialClientsTest, WeChatRecordsEachCallInOrder) {
  WXApi::registerApp("wx0123456789abcdef");
  EXPECT_TRUE(WXApi::sendReq(webpageRequest(WXSceneSession)));
  EXPECT_TRUE(WXApi::sendReq(webpageRequest(WXSceneTimeline)));

  // registerApp is recorded like a send, so it sits at index 0 and the first request at index 1.
  EXPECT_EQ((std::vector<std::string>{"WXApi.registerApp", "WXApi.sendReq", "WXApi.sendReq"}), ServiceCalls::names());
  const auto calls = ServiceCalls::of(WXApi::kService);
  EXPECT_EQ("wx0123456789abcdef", calls[0].arguments["appid"]);
  const Value& first = calls[1].arguments;
  EXPECT_EQ(false, first["bText"]);
  // The session scene is recorded as 0; the timeline send checked below as 1.
  EXPECT_EQ(0, first["scene"]);
  EXPECT_EQ("这焦点、这曝光、这构图→_→ ", first["message"]["title"]);
  EXPECT_EQ("WECHAT_TAG_JUMP_SHOWRANK", first["message"]["mediaTagName"]);
  EXPECT_EQ("https://www.zavo.example/share/9", first["message"]["mediaObject"]["webpageUrl"]);
  EXPECT_EQ(Value::array({90, 90}), first["message"]["thumbSize"]);
  EXPECT_GT(first["message"]["thumbBytes"].get<long>(), 0);
  EXPECT_EQ(1, calls[2].arguments["scene"]);
  // sentRequests holds only the requests, so it counts 2 while the call record holds 3 entries.
  ASSERT_EQ(2u, WXApi::sentRequests().size());
}

// Support reads true only when both flags are set, as the (true, false) case shows. sendReq
// follows the installed flag alone, so that case still sends.
TEST_F(SocialClientsTest, WeChatAnswersAsSet) {
  const struct {
    bool installed, supported, expectSupport;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const auto& c : cases) {
    WXApi::setWXAppInstalled(c.installed);
    WXApi::setWXAppSupportApi(c.supported);
    EXPECT_EQ(c.installed, WXApi::isWXAppInstalled());
    EXPECT_EQ(c.expectSupport, WXApi::isWXAppSupportApi());
    EXPECT_EQ(c.installed, WXApi::sendReq(webpageRequest(WXSceneSession)));
  }
  // A text-only request (bText true) records its text under "text". back() picks it because it is
  // the last call made.
  auto text = SendMessageToWXReq::init();
  text->bText = true;
  text->text = "hello";
  WXApi::sendReq(text);
  EXPECT_EQ("hello", ServiceCalls::of(WXApi::kService).back().arguments["text"]);
}

TEST_F(SocialClientsTest, WeChatCallbackURLsAreHandledAsSet) {
  // Only the first URL reaches the listener: its errCode=-2 must arrive as WXErrCodeUserCancel.
  // With handling off, the second URL reaches no delegate, so exactly one response is heard.
  auto listener = std::make_shared<WXListener>();
  EXPECT_TRUE(WXApi::handleOpenURL_delegate("wx0123456789abcdef://platformId=wechat?errCode=-2", listener));
  WXApi::setHandlesOpenURL(false);
  EXPECT_FALSE(WXApi::handleOpenURL_delegate("wx0123456789abcdef://platformId=wechat", listener));
  EXPECT_EQ((std::vector<int>{WXErrCodeUserCancel}), listener->responses);
  const auto calls = ServiceCalls::of(WXApi::kService);
  // Each handleOpenURL_delegate call is recorded together with whether it was handled, so a
  // refused URL still adds an entry.
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ(true, calls[0].arguments["handled"]);
  EXPECT_EQ(false, calls[1].arguments["handled"]);
  // A gone delegate is skipped.
  WXApi::setHandlesOpenURL(true);
  EXPECT_TRUE(WXApi::handleOpenURL_delegate("wx0123456789abcdef://x", nullptr));
}

// Turns each callback into one string: "request", "authorize <statusCode> <userID>" or "send
// <statusCode>". One vector then shows kind, order and values. A response of any other type adds
// nothing.
struct WeiboListener : WeiboSDKDelegate {
  std::vector<std::string> heard;
  void didReceiveWeiboRequest(WBBaseRequest&) override { heard.push_back("request"); }
  void didReceiveWeiboResponse(WBBaseResponse& response) override {
    if (auto* auth = dynamic_cast<WBAuthorizeResponse*>(&response))
      heard.push_back("authorize " + std::to_string(auth->statusCode) + " " + auth->userID);
    else if (dynamic_cast<WBSendMessageToWeiboResponse*>(&response))
      heard.push_back("send " + std::to_string(response.statusCode));
  }
};

// Turns debug mode off, registers, then shares a message with an image, an auth request and an
// empty access token. Checks what the share records.
TEST_F(SocialClientsTest, WeiboRecordsSetUpAndAShareWithAnEmptyToken) {
  WeiboSDK::enableDebugMode(false);
  WeiboSDK::registerApp("1234567890");
  auto auth = WBAuthorizeRequest::request();
  auth->redirectURI = "https://api.weibo.example/oauth2/default.html";
  auth->scope = "all";
  auto message = WBMessageObject::message();
  message->text = "【@zavo 这焦点、这曝光、这构图→_→】\nhttps://www.zavo.example/share/9#app ";
  message->imageObject = WBImageObject::object();
  message->imageObject->imageData = Bytes(1200, 0xab);
  // An empty token string is recorded as hasAccessToken false.
  EXPECT_TRUE(WeiboSDK::sendRequest(WBSendMessageToWeiboRequest::requestWithMessage_authInfo_access_token(message, auth, "")));

  EXPECT_EQ((std::vector<std::string>{"WeiboSDK.enableDebugMode", "WeiboSDK.registerApp", "WeiboSDK.sendRequest"}),
            ServiceCalls::names());
  // Index 2 because enableDebugMode and registerApp are recorded before the share.
  const Value sent = ServiceCalls::of(WeiboSDK::kService)[2].arguments;
  EXPECT_EQ("all", sent["authRequest"]["scope"]);
  EXPECT_EQ("https://api.weibo.example/oauth2/default.html", sent["authRequest"]["redirectURI"]);
  // imageBytes holds the length of imageData (1200), not the bytes themselves.
  EXPECT_EQ(1200, sent["message"]["imageBytes"]);
  EXPECT_EQ(false, sent["hasAccessToken"]);
  EXPECT_EQ("1234567890", WeiboSDK::registeredAppKey());
}

// The URLs must reach the listener by their type parameter. A URL with no type and an unparsable
// statusCode arrives as a send response with -2. An authorize URL with no statusCode arrives with
// 0. With handling off, the last URL is not delivered.
TEST_F(SocialClientsTest, WeiboCallbackURLsReachTheDelegateByKind) {
  auto listener = std::make_shared<WeiboListener>();
  const std::string prefix = "wb123456789012://response?";
  EXPECT_TRUE(WeiboSDK::handleOpenURL_delegate(prefix + "type=sendMessage&statusCode=-1", listener));
  EXPECT_TRUE(WeiboSDK::handleOpenURL_delegate(prefix + "type=authorize&uid=42&access_token=2.00secret", listener));
  EXPECT_TRUE(WeiboSDK::handleOpenURL_delegate(prefix + "type=request", listener));
  EXPECT_TRUE(WeiboSDK::handleOpenURL_delegate(prefix + "statusCode=zz", listener));
  WeiboSDK::setHandlesOpenURL(false);
  EXPECT_FALSE(WeiboSDK::handleOpenURL_delegate(prefix + "type=authorize", listener));
  EXPECT_EQ((std::vector<std::string>{"send -1", "authorize 0 42", "request", "send -2"}), listener->heard);
  // The token in the callback is not kept in the clear.
  const std::string recorded = ServiceCalls::of(WeiboSDK::kService)[1].arguments["url"].get<std::string>();
  // Index 1 is the authorize URL. Its recorded form must lack the token text but keep uid=42, so
  // only the token part of the URL is altered.
  EXPECT_EQ(std::string::npos, recorded.find("2.00secret")) << recorded;
  EXPECT_NE(std::string::npos, recorded.find("uid=42")) << recorded;
}

}  // namespace
