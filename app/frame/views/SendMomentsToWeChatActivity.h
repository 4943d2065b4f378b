#pragma once
// Share-sheet entry "朋友圈": the work as a web-page message to WeChat
// Moments, the texts the other way round from a chat message: titled by
// `content` (the work's own text) and described by `title`.

#include <memory>

#include "app/frame/views/WeChatShareActivity.h"

class SendMomentsToWeChatActivity : public WeChatShareActivity {
 public:
  static std::shared_ptr<SendMomentsToWeChatActivity> init() {
    return std::make_shared<SendMomentsToWeChatActivity>();
  }
  SendMomentsToWeChatActivity() : WeChatShareActivity("我分享，你来看") {}

  std::string activityTitle() const override { return "朋友圈"; }
  std::shared_ptr<UIImage> activityImage() const override;

 protected:
  int scene() const override { return WXSceneTimeline; }
  std::pair<std::string, std::string> messageTexts() const override { return {content(), title()}; }
};
