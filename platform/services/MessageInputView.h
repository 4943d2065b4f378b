#pragma once
// The input bar of the chat screen kit: a text view and a send button. A tap
// on "发送" hands the text (without leading and trailing blanks) to the send
// block; an empty text sends nothing.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/UIView.h"

class UIButton;
class UITextView;

class MessageInputView : public UIView {
 public:
  static constexpr CGFloat kHeight = 45;

  static std::shared_ptr<MessageInputView> initWithFrame(const CGRect& frame);
  explicit MessageInputView(const CGRect& frame) : UIView(frame) {}

  const std::shared_ptr<UITextView>& inputTextView() const { return textView_; }
  const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }
  void setSendBlock(std::function<void(const std::string& text)> block) { send_ = std::move(block); }
  // The send button's action.
  void send();

 private:
  std::shared_ptr<UITextView> textView_;
  std::shared_ptr<UIButton> sendButton_;
  std::function<void(const std::string&)> send_;
};
