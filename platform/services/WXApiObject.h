#pragma once
// The WeChat client's requests, responses and messages: a send-message
// request carries either a text or a media message (title, description,
// thumbnail, media tag, and a web page or picture object) for a scene.
// describe() gives what the stand-in records of each.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/image/UIImage.h"

enum WXScene { WXSceneSession = 0, WXSceneTimeline = 1, WXSceneFavorite = 2 };
enum WXErrCode { WXSuccess = 0, WXErrCodeCommon = -1, WXErrCodeUserCancel = -2, WXErrCodeSentFail = -3,
                 WXErrCodeAuthDeny = -4, WXErrCodeUnsupport = -5 };

class WXMediaObject {
 public:
  virtual ~WXMediaObject() = default;
  virtual Value describe() const = 0;
};

class WXWebpageObject : public WXMediaObject {
 public:
  static std::shared_ptr<WXWebpageObject> object() { return std::make_shared<WXWebpageObject>(); }
  std::string webpageUrl;
  Value describe() const override { return Value{{"kind", "webpage"}, {"webpageUrl", webpageUrl}}; }
};

class WXImageObject : public WXMediaObject {
 public:
  static std::shared_ptr<WXImageObject> object() { return std::make_shared<WXImageObject>(); }
  Bytes imageData;
  Value describe() const override { return Value{{"kind", "image"}, {"imageBytes", imageData.size()}}; }
};

class WXMediaMessage {
 public:
  static std::shared_ptr<WXMediaMessage> message() { return std::make_shared<WXMediaMessage>(); }

  std::string title;
  std::string description;
  Bytes thumbData;
  std::string mediaTagName;
  std::shared_ptr<WXMediaObject> mediaObject;

  // Keeps the image and its JPEG bytes as the thumbnail.
  void setThumbImage(const std::shared_ptr<UIImage>& image);
  const std::shared_ptr<UIImage>& thumbImage() const { return thumbImage_; }
  Value describe() const;

 private:
  std::shared_ptr<UIImage> thumbImage_;
};

class BaseReq {
 public:
  virtual ~BaseReq() = default;
  int type = 0;
  std::string openID;
  virtual Value describe() const { return Value{{"type", type}}; }
};

class SendMessageToWXReq : public BaseReq {
 public:
  static std::shared_ptr<SendMessageToWXReq> init() { return std::make_shared<SendMessageToWXReq>(); }
  std::string text;
  std::shared_ptr<WXMediaMessage> message;
  bool bText = false;
  int scene = WXSceneSession;
  Value describe() const override;
};

class BaseResp {
 public:
  virtual ~BaseResp() = default;
  int errCode = WXSuccess;
  std::string errStr;
  int type = 0;
};

class SendMessageToWXResp : public BaseResp {
 public:
  std::string lang;
  std::string country;
};

// The app's side of the WeChat client (all optional).
class WXApiDelegate {
 public:
  virtual ~WXApiDelegate() = default;
  virtual void onReq(BaseReq&) {}
  virtual void onResp(BaseResp&) {}
};
