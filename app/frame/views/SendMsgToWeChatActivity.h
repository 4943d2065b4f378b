#pragma once
// Share-sheet entry "微信好友": the work as a web-page message to a WeChat
// chat, titled by `title` and described by `content`.

#include <memory>

#include "app/frame/views/WeChatShareActivity.h"

class SendMsgToWeChatActivity : public WeChatShareActivity {
 public:
  static std::shared_ptr<SendMsgToWeChatActivity> init() { return std::make_shared<SendMsgToWeChatActivity>(); }
  SendMsgToWeChatActivity() : WeChatShareActivity("我在Zavo发现了一组不错的作品") {}

  std::string activityTitle() const override { return "微信好友"; }
  std::shared_ptr<UIImage> activityImage() const override;

 protected:
  int scene() const override { return WXSceneSession; }
  std::pair<std::string, std::string> messageTexts() const override { return {title(), content()}; }
};
