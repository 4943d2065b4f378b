/*
 * Builds the input bar from a text view filling the width left of a 48-point send button, both 6
 * points in from top and bottom. The button's tap calls send, which trims the text and hands it to
 * the send block.
 */
#include "platform/services/MessageInputView.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UITextView.h"

namespace {
// Strips spaces, tabs, CR and LF from both ends: "  hi \n" gives "hi", and all-blank input gives
// an empty result.
std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
}  // namespace

std::shared_ptr<MessageInputView> MessageInputView::initWithFrame(const CGRect& frame) {
  auto bar = std::make_shared<MessageInputView>(frame);
  bar->setBackgroundColor(UIColor::rgb255(240, 240, 242));
  const CGFloat width = frame.size.width;
  bar->textView_ = UITextView::initWithFrame(CGRectMake(8, 6, width - 8 - 60, kHeight - 12));
  bar->textView_->setBackgroundColor(UIColor::whiteColor());
  bar->addSubview(bar->textView_);
  bar->sendButton_ = UIButton::buttonWithType(UIButtonType::System);
  bar->sendButton_->setFrame(CGRectMake(width - 56, 6, 48, kHeight - 12));
  bar->sendButton_->setTitle_forState("发送", UIControlStateNormal);
  std::weak_ptr<UIView> weak = bar;
  // The action holds the bar only weakly, so the button does not keep its own bar alive.
  bar->sendButton_->addTarget_action_forControlEvents(nullptr, "send", UIControlEventTouchUpInside, [weak](UIControl&) {
    if (auto view = std::static_pointer_cast<MessageInputView>(weak.lock())) view->send();
  });
  bar->addSubview(bar->sendButton_);
  return bar;
}

void MessageInputView::send() {
  const std::string text = trimmed(textView_->text());
  // Blank text, or no send block, sends nothing; the text view is left as it is either way.
  if (text.empty() || !send_) return;
  send_(text);
}
