#pragma once
// A share-sheet entry of the share row that sends a web-page message to
// WeChat: the page address, a thumbnail (JPEG at full quality, decoded
// again) and two texts, to a chat or to Moments. The request goes to the
// WeChat client; no answer is awaited and nothing is reported to the sheet.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/WXApiObject.h"
#include "platform/ui/UIActivity.h"

class WeChatShareActivity : public UIActivity {
 public:
  static constexpr const char* kType = "wechat";
  static constexpr const char* kDefaultContent = "快来加入Zavo吧！";
  static constexpr const char* kDefaultWebURL = "https://www.zavo.example/#1";

  UIActivityCategory activityCategory() const override { return UIActivityCategory::Share; }
  std::string activityType() const override { return kType; }
  bool canPerformWithActivityItems(const std::vector<Value>&) override { return true; }
  void prepareWithActivityItems(const std::vector<Value>&) override {}
  void performActivity() override;

  const std::string& title() const { return title_; }
  void setTitle(const std::string& value) { title_ = value; }
  const std::string& content() const { return content_; }
  void setContent(const std::string& value) { content_ = value; }
  const std::string& webURL() const { return webURL_; }
  void setWebURL(const std::string& value) { webURL_ = value; }
  const std::shared_ptr<UIImage>& thumbNail() const { return thumbNail_; }
  void setThumbNail(const std::shared_ptr<UIImage>& value) { thumbNail_ = value; }

  // The request performing sends.
  std::shared_ptr<SendMessageToWXReq> makeRequest() const;

 protected:
  explicit WeChatShareActivity(std::string title);
  virtual int scene() const = 0;
  // The message's title and description, in the entry's order.
  virtual std::pair<std::string, std::string> messageTexts() const = 0;

 private:
  std::string title_;
  std::string content_ = kDefaultContent;
  std::string webURL_ = kDefaultWebURL;
  std::shared_ptr<UIImage> thumbNail_;
};
