#pragma once
// Share-sheet entry "分享微博": the work as a Weibo post of text and cover
// picture. The text is the title, the work's text and its page address,
// then the app's page between "#app" marks; the request carries an
// authorisation request (scope "all") and the Weibo token the application
// delegate holds, which may be empty. No answer is awaited and nothing is
// reported to the sheet.

#include <memory>
#include <string>
#include <vector>

#include "platform/services/WBApiObject.h"
#include "platform/ui/UIActivity.h"

class SendMsgToWeiBoActivity : public UIActivity {
 public:
  static constexpr const char* kType = "weibo";
  static constexpr const char* kWeiboAccountName = "Zavo摄影";
  static constexpr const char* kDefaultContent = "快来加入Zavo吧！";
  static constexpr const char* kDefaultWebURL = "https://www.zavo.example";

  static std::shared_ptr<SendMsgToWeiBoActivity> init() { return std::make_shared<SendMsgToWeiBoActivity>(); }
  SendMsgToWeiBoActivity();

  UIActivityCategory activityCategory() const override { return UIActivityCategory::Share; }
  std::string activityType() const override { return kType; }
  std::string activityTitle() const override { return "分享微博"; }
  std::shared_ptr<UIImage> activityImage() const override;
  bool canPerformWithActivityItems(const std::vector<Value>&) override { return true; }
  void prepareWithActivityItems(const std::vector<Value>&) override {}
  void performActivity() override;

  const std::string& title() const { return title_; }
  void setTitle(const std::string& value) { title_ = value; }
  const std::string& content() const { return content_; }
  void setContent(const std::string& value) { content_ = value; }
  const std::string& webURL() const { return webURL_; }
  void setWebURL(const std::string& value) { webURL_ = value; }
  const std::string& groupID() const { return groupID_; }
  void setGroupID(const std::string& value) { groupID_ = value; }
  const std::shared_ptr<UIImage>& coverImage() const { return coverImage_; }
  void setCoverImage(const std::shared_ptr<UIImage>& value) { coverImage_ = value; }

  // The post's text and picture.
  std::shared_ptr<WBMessageObject> messageToShare() const;
  // The request performing sends.
  std::shared_ptr<WBSendMessageToWeiboRequest> makeRequest() const;

 private:
  std::string title_;
  std::string content_ = kDefaultContent;
  std::string webURL_ = kDefaultWebURL;
  std::string groupID_ = "-1";
  std::shared_ptr<UIImage> coverImage_;
};
